#pragma once
// Whether chords will sound: the output looked at after the note that met a
// failure, when a port is applied and when a page shows. Pages show what it
// reports; none of them asks the device itself.
#include <memory>
#include <string>

#include "Clock.h"
#include "Notify.h"
#include "Texts.h"

class TMidiDevice;

struct TOutputState {
    bool Open = true;     // a port is open
    std::string Problem;  // empty: chords sound; else the output's own reason (the next note tries again)

    // What the test page says: empty when chords will sound.
    std::string Hint() const;
};

class TOutputCheck {
public:
    // A failure shows this long after the note that met it.
    static constexpr int kAfterNoteMs = 500;
    static constexpr const char* kNotOpen =
        TxMark("OutputCheck", "音の出力先が開いていません。設定ページで出力先を選んで「変更」を押してください。");

    TOutputCheck(TMidiDevice& device, TClock& clock);
    ~TOutputCheck();

    // A note was sent: the output is looked at a moment later.
    void NoteSent();
    // Looks at the output now and tells the listeners.
    void Check();
    const TOutputState& State() const { return FState; }

    TEvent<const TOutputState&> OnCheck;

private:
    TMidiDevice& FDevice;
    std::unique_ptr<TClockTimer> FTimer;
    TOutputState FState;
};
