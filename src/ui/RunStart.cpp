/*
 * Starting a run, timing it and drawing its answers, shared by the pages that run tests. The
 * session is started first, and the MIDI output is prepared only when that succeeds. The page's
 * timer is then set from the interval the session gives, and stops when it gives none. Each
 * answer's look is built from the learner's kept colour, or from the default at the same index.
 */
#include "RunStart.h"

#include "ChordColours.h"
#include "UiText.h"
#include "uMidi.h"

TRunSession::TStart StartRun(TPageContext& context, const TTrainingMenu* menu) {
    const TRunSession::TStart start = context.Session->Start(menu);
    if (start != TRunSession::TStart::Started) {
        context.Beep();
        return start;
    }
    context.Device->PrepareOutput();
    return start;
}

void FollowRunTimer(TClockTimer& timer, const TRunSession& session) {
    if (const auto interval = session.TickInterval())
        timer.Start(*interval);
    else
        timer.Stop();
}

std::vector<TAnswerLook> AnswerLooks(const TPageContext& context, const TTrainingMenu& menu) {
    const std::vector<std::string> names = menu.AnswerNameList();
    const std::vector<TChordColour> defaults = DefaultAnswerColours(menu);
    std::vector<TAnswerLook> looks;
    for (size_t a = 0; a < names.size() && a < defaults.size(); ++a) {
        TAnswerLook look;
        look.Name = ModelText(names[a]);
        // The key is the name as ModelText returns it, not names[a]. Without a kept colour the
        // empty QString makes an invalid QColor, so a kept text that Qt cannot read as a colour
        // falls back to the default just as a missing one does.
        const auto kept = context.Learner->KeyColour(ToUtf8(look.Name));
        const QColor own(kept ? FromUtf8(*kept) : QString());
        const TRgb rgb = own.isValid() ? TRgb{static_cast<uint8_t>(own.red()), static_cast<uint8_t>(own.green()),
                                              static_cast<uint8_t>(own.blue())}
                                       : defaults[a].Background;
        const TRgb ink = TextColourOn(rgb);
        look.Background = QColor(rgb.R, rgb.G, rgb.B);
        look.Text = QColor(ink.R, ink.G, ink.B);
        look.ColourName = own.isValid() ? own.name() : UiTx("ChordColours", defaults[a].Name.c_str());
        look.Own = own.isValid();
        looks.push_back(look);
    }
    return looks;
}
