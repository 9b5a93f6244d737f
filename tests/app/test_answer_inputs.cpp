// The window's inputs reaching the one answer path: a key typed, a click on
// an answer key or a flag, a touch on the child's flag, in each state of the
// run. Whatever the input, the path is handed the same answer and the face
// shows the same. (What each state comes to is the core's table,
// tests/core/test_answer_path.cpp; here only its kind anchors the rows.)
#include <QPointingDevice>
#include <QtTest>
#include <vector>

#include "AnswerPath.h"
#include "ChildScreen.h"
#include "KeyButton.h"
#include "PitchTest.h"
#include "TestPage.h"
#include "Unit1.h"
#include "window_rig.h"

namespace {

using K = TAnswerShown::TKind;

enum class TInput { Key, Click, Touch };
enum class TFace { TestPage, Child };
// How far Answer() takes the window: Idle presses nothing, LeadIn only presses スタート, and the
// others wait until the run awaits an answer. Pausing and Finished go one answer further, handed
// straight to the path, so the input under test is the only answer that comes through a widget.
enum class TState { Idle, LeadIn, AwaitingRight, AwaitingWrong, Pausing, LastQuestion, Finished, PitchTest };

// Indexed by TInput's value, so the names keep the order of its enumerators.
const char* const kInputNames[] = {"key", "click", "touch"};

// Hands what the path shows on to the face, and keeps it.
struct TRecordingFace : TAnswerFace {
    // The window's own face, not owned. Answer() fills it in before the recorder takes its place
    // and puts it back from here afterwards.
    TAnswerFace* Face = nullptr;
    std::vector<TAnswerShown> Shown;
    void ShowAnswer(const TAnswerShown& shown) override {
        Shown.push_back(shown);
        if (Face) Face->ShowAnswer(shown);
    }
};

QPointingDevice* TouchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// Null when no flag stands for the answer; Answer() treats that like a hidden flag.
TFlagButton* Flag(TChildScreen& screen, int32_t answer) {
    for (TFlagButton* f : screen.Flags())
        if (f->Answer == answer) return f;
    return nullptr;
}

// The inputs are compared by this text, and a failure prints it. A sound enters by its size alone;
// an empty list gives an empty text.
QString Describe(const std::vector<TAnswerShown>& shown) {
    QStringList out;
    for (const TAnswerShown& s : shown)
        out << QString("kind %1 given %2 correct %3 sound %4 finished %5")
                   .arg(static_cast<int>(s.Kind))
                   .arg(s.Given)
                   .arg(s.Correct)
                   .arg(s.Sound.size())
                   .arg(s.Finished);
    return out.join("; ");
}

// A window brought to a state of the run on one face, then answered once by
// one input: what the path was handed and what the face shows afterwards.
struct TOutcome {
    std::vector<TAnswerShown> Shown;
    QString Seen;   // the run's and the face's state, in words
    // When false, nothing was pressed and the other two fields are empty.
    bool Possible;  // the input had something to press (hidden flags cannot be touched)
};

// Each call starts a window of its own, so one input's answer cannot change the state that the
// next input meets.
TOutcome Answer(TFace face, TState state, TInput input) {
    TRecordingFace recorder;  // outlives the window, which hands it answers
    TWindowRig f({{"a/feedback", true}});
    TForm1& w = f.Start({.Tab = "テスト"});
    int menu = 0;
    // With a single question the first answer is also the last: LastQuestion leaves it to the
    // input, while Finished has it answered during the set-up.
    if (state == TState::LastQuestion || state == TState::Finished) {
        auto one = CreateDefaultMenu();
        one->SetText("one");
        one->SetLen(1);
        w.Stores().Menus().Add(std::move(one));
        menu = 1;
    } else if (state == TState::PitchTest) {
        w.Stores().Menus().Add(CreatePitchTestMenu());
        menu = 1;
    }
    f.SelectMenu(menu);
    TChildScreen* screen = nullptr;
    if (face == TFace::Child) {
        f.Click(w.TestPage, "こどもモード");
        screen = w.ChildScreen;
        // The child's screen opens maximised. A fixed size, with the events processed at once,
        // lays the flags out before one is looked for and pressed.
        w.setWindowState(Qt::WindowNoState);
        w.resize(1024, 600);
        QCoreApplication::processEvents();
    }
    if (state != TState::Idle) {
        if (screen)
            f.Click(Find<QPushButton>(screen, "スタート"));
        else
            f.Click(w.TestPage, "スタート");
    }
    auto right = [&] { return w.Session().Trainer().GetCorrectAnswerIndex(); };
    // The next index, wrapped round: with 6 answers, a right answer of 5 gives 0. It differs from
    // the right one as long as the menu has at least two answers.
    auto wrong = [&] { return (right() + 1) % w.Session().Trainer().Menu()->NumAnswers(); };
    // LeadIn must not wait here, or its input would arrive when the question is already open.
    if (state != TState::Idle && state != TState::LeadIn) f.Until([&] { return w.Session().AwaitingAnswer(); }, 5000);
    if (state == TState::Pausing) w.Answers().Answer(wrong());
    if (state == TState::Finished) w.Answers().Answer(right());
    // In the states not named below, the first answer serves, since the expected kind there does
    // not depend on which answer is given.
    int32_t answer = 0;
    if (state == TState::AwaitingRight || state == TState::LastQuestion || state == TState::PitchTest) answer = right();
    if (state == TState::AwaitingWrong) answer = wrong();

    TFlagButton* flag = screen ? Flag(*screen, answer) : nullptr;
    // A typed key needs no flag, but a click or a touch on the child's screen does. Returning
    // before the faces are swapped leaves nothing to put back.
    if (input != TInput::Key && screen && !(flag && flag->isVisible())) return {{}, {}, false};
    // The recorder goes in only now, so answers given during the set-up are not among those
    // compared.
    recorder.Face = w.Answers().Face();
    w.Answers().SetFace(&recorder);
    // Settled before counting, so that what the set-up still had to send is not taken for the
    // input's.
    f.clock->FakeMidi()->Settle();
    const size_t mark = f.port->Count();
    switch (input) {
        case TInput::Key:
            // The key at the answer's place: 0 is typed as 1, 9 as 0, 10 as - and 11 as ^. The row
            // of keys ends there, so answer must stay below 12.
            QTest::keyClick(screen ? static_cast<QWidget*>(screen) : w.TestPage, "1234567890-^"[answer]);
            break;
        case TInput::Click: f.Click(screen ? static_cast<QAbstractButton*>(flag) : f.Keys()[answer]); break;
        case TInput::Touch: {
            // Touch is used on the child's screen alone; on the test page flag is null. The point
            // is in the window's coordinates because the touch is sent to the window.
            const QPoint centre = flag->mapTo(&w, flag->rect().center());
            QTest::touchEvent(&w, TouchScreen()).press(0, centre, &w);
            QTest::touchEvent(&w, TouchScreen()).release(0, centre, &w);
            break;
        }
    }
    QCoreApplication::processEvents();
    f.clock->FakeMidi()->Settle();
    w.Answers().SetFace(recorder.Face);

    QStringList marks;
    if (screen)
        for (TFlagButton* fl : screen->Flags()) marks << QString::number(static_cast<int>(fl->Mark()));
    else
        for (TKeyButton* key : f.Keys()) marks << QString::number(static_cast<int>(key->Mark()));
    const QString seen = QString("answered %1, running %2, stored %3, sent %4, marks %5, status \"%6\"")
                             .arg(w.Session().Answered())
                             .arg(w.Session().Running())
                             .arg(w.Stores().Records().Count())
                             .arg(f.port->Count() - mark)
                             .arg(marks.join(','), screen ? QString() : f.Status());
    return {recorder.Shown, seen, true};
}

}  // namespace

// Needed for the data columns and QFETCH; the macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TFace)
Q_DECLARE_METATYPE(TState)
Q_DECLARE_METATYPE(std::vector<K>)

class TestAnswerInputs : public QObject {
    Q_OBJECT

private slots:
    void sameOutcomeFromEveryInput_data();
    void sameOutcomeFromEveryInput();
};

void TestAnswerInputs::sameOutcomeFromEveryInput_data() {
    QTest::addColumn<TFace>("face");
    QTest::addColumn<TState>("state");
    QTest::addColumn<std::vector<K>>("kinds");  // what the path hands the face
    QTest::addColumn<bool>("finished");
    struct Row {
        const char* name;
        TState state;
        std::vector<K> page, child;  // the child's screen takes no answers outside its runs
        bool finished;
    };
    // The last column is about the row's own answer, not the run: in "finished" the set-up has
    // already ended the run, so the answer is practice and the column says false.
    const Row rows[] = {
        {"idle", TState::Idle, {K::Practice}, {}, false},
        {"lead-in", TState::LeadIn, {K::Refused}, {K::Refused}, false},
        {"awaiting, right", TState::AwaitingRight, {K::Right}, {K::Right}, false},
        {"awaiting, wrong", TState::AwaitingWrong, {K::Wrong}, {K::Wrong}, false},
        {"pausing after a wrong answer", TState::Pausing, {K::Continued}, {K::Continued}, false},
        {"the last question", TState::LastQuestion, {K::Right}, {K::Right}, true},
        {"finished", TState::Finished, {K::Practice}, {}, false},
        {"pitch test", TState::PitchTest, {K::Taken}, {K::Taken}, false},
    };
    for (const Row& r : rows) {
        QTest::addRow("test page, %s", r.name) << TFace::TestPage << r.state << r.page << r.finished;
        QTest::addRow("child, %s", r.name) << TFace::Child << r.state << r.child << r.finished;
    }
}

void TestAnswerInputs::sameOutcomeFromEveryInput() {
    QFETCH(TFace, face);
    QFETCH(TState, state);
    QFETCH(std::vector<K>, kinds);
    QFETCH(bool, finished);
    const std::vector<TInput> inputs = face == TFace::Child
                                           ? std::vector<TInput>{TInput::Key, TInput::Click, TInput::Touch}
                                           : std::vector<TInput>{TInput::Key, TInput::Click};
    std::optional<TOutcome> first;
    QString firstName;
    for (TInput input : inputs) {
        const TOutcome o = Answer(face, state, input);
        if (!o.Possible) {
            // An input with nothing to press passes only where the row expects no answer to be
            // shown.
            QVERIFY2(kinds.empty(), "a flag to answer with is hidden");
            continue;
        }
        const QString what = kInputNames[static_cast<int>(input)];
        // Checked first, because a failure returns from the test and so keeps the index below
        // within Shown.
        QCOMPARE(o.Shown.size(), kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            QVERIFY2(o.Shown[i].Kind == kinds[i], qPrintable(what + ": " + Describe(o.Shown)));
            QCOMPARE(o.Shown[i].Finished, finished);
        }
        // The first possible input sets the measure, and each later one must match it in what was
        // shown and in the state left behind.
        if (!first) {
            first = o;
            firstName = what;
            continue;
        }
        QVERIFY2(Describe(o.Shown) == Describe(first->Shown) && o.Seen == first->Seen,
                 qPrintable(QString("%1: %2 / %3\n%4: %5 / %6")
                                .arg(what, Describe(o.Shown), o.Seen, firstName, Describe(first->Shown), first->Seen)));
    }
    // Without this, a row where no input was possible would pass with nothing compared.
    QVERIFY(first);
}

QTEST_MAIN(TestAnswerInputs)
#include "test_answer_inputs.moc"
