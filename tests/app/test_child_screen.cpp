// The child's screen driven through its real widgets: offscreen, a temporary
// data folder, a recording MIDI port, a fixed seed and a clock moved by hand.
#include <optional>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointingDevice>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include "ChildScreen.h"
#include "Course.h"
#include "PageControl.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "Unit1.h"
#include "window_rig.h"

namespace {

// Drives the child's screen by touch, mouse and keys and checks what the session, the stores and
// the MIDI port hold afterwards. Each test builds its own window rig; Enter opens the screen
// through the test page, and from there a test taps the start flag, waits until the session awaits
// an answer, and answers by a flag or a key. Time passes through the rig's clock, so praise,
// pulses and holds end when a test moves it. A start or switch to a learner marked as a child
// opens the screen without Enter, which the last test covers.
constexpr uint32_t NoteOnWord(int note, int vel) { return 0x90u | (note << 8) | (vel << 16); }

// The test page's こどもモード button, then the window at a set size.
TChildScreen& Enter(TWindowRig& f, QSize size = {1024, 600}) {
    f.ShowTab("テスト");
    f.Click(f.form->TestPage, "こどもモード");
    // Back to the normal state first: a maximized window would not keep the size set on the next
    // line.
    f.form->setWindowState(Qt::WindowNoState);
    f.form->resize(size);
    // Lets the resize and the new layout take effect before a test reads positions.
    QCoreApplication::processEvents();
    return *f.form->ChildScreen;
}

// Looks for the answer a flag stands for, not for its place in the list. Null when no flag has
// that answer.
TFlagButton* Flag(TChildScreen& screen, int32_t answer) {
    for (TFlagButton* f : screen.Flags())
        if (f->Answer == answer) return f;
    return nullptr;
}

// The screen's own controls, by their names.
QPushButton* StartFlag(TChildScreen& screen) { return Find<QPushButton>(&screen, "スタート"); }
QPushButton* LeaveButton(TChildScreen& screen) { return Find<QPushButton>(&screen, "おとなへ戻る"); }

// The text that finds the check box on the settings page; it must match the page's own to the
// letter.
const QString kChildSwitch = "この学習者はこどもモードで始める";

// The device is made at the first call and shared by every touch after it, so a press and its
// release come from the same screen.
QPointingDevice* TouchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

enum class TWay { Touch, Click, Key };

}  // namespace

// Lets the test table carry TWay values in a column. The macro specialises a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(TWay)

class TestChildScreen : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs these slots as tests. One ending in _data only fills the table for its namesake,
    // which then runs once for each row.
    void wholeRunIsStoredExactly_data();
    void wholeRunIsStoredExactly();
    void praiseAndPulse();
    void flagsFitTheWindow_data();
    void flagsFitTheWindow();
    void onlyAHoldLeaves_data();
    void onlyAHoldLeaves();
    void leavingDuringARunAsks();
    void testPageFollowsTheChildsMenu();
    void childLearnerStartsOnTheScreen();
};

void TestChildScreen::wholeRunIsStoredExactly_data() {
    QTest::addColumn<TWay>("way");
    QTest::newRow("touch") << TWay::Touch;
    QTest::newRow("click") << TWay::Click;
    QTest::newRow("keys") << TWay::Key;
}

// Answers a whole run in one way and keeps its own list of the answers given. The stored record
// must repeat that list exactly, whichever way was used.
void TestChildScreen::wholeRunIsStoredExactly() {
    QFETCH(TWay, way);
    TWindowRig f;
    TForm1& w = f.Start();
    TChildScreen& screen = Enter(f);
    QVERIFY(w.ChildScreenShown());
    QVERIFY(!w.PageControl1->isVisible());  // no tabs, no lists
    QVERIFY(StartFlag(screen)->isVisible());
    // The flags are there before the run but stay hidden until the start flag is tapped.
    for (TFlagButton* flag : screen.Flags()) QVERIFY(!flag->isVisible());

    QTest::mouseClick(StartFlag(screen), Qt::LeftButton);
    QVERIFY(w.Session().Running());
    QVERIFY(w.Session().Feedback());  // always on for the child
    QVERIFY(!StartFlag(screen)->isVisible());
    // The run's length comes from its record, so the test holds for whatever number of questions
    // the menu asks.
    const int n = w.Session().Record().NumRecords();
    const int answers = static_cast<int>(screen.Flags().size());
    QCOMPARE(answers, 6);
    std::vector<int> given;
    for (int q = 0; q < n; ++q) {
        QVERIFY(f.Until([&] { return w.Session().AwaitingAnswer(); }, 3000));
        // Steps through the flags out of order: with six answers the questions get 0, 5, 4, 3, 2,
        // 1 and then 0 again. As 5 and 6 share no factor, any six questions in a row use every
        // flag.
        const int answer = (q * 5) % answers;
        given.push_back(answer);
        TFlagButton* flag = Flag(screen, answer);
        QVERIFY(flag && flag->isVisible());
        QSignalSpy chosen(flag, &TFlagButton::Chosen);
        switch (way) {
            case TWay::Touch: {
                // The touch goes to the window in the window's coordinates, so it reaches the flag
                // only if the flag really lies at that point.
                const QPoint centre = flag->mapTo(&w, flag->rect().center());
                // The touch is sent when this temporary ends, at the semicolon, so the check below
                // sees its effect. The question's number serves as the finger's id and must be the
                // same in the release.
                QTest::touchEvent(&w, TouchScreen()).press(q, centre, &w);
                // Answered on contact, before the finger is lifted.
                QCOMPARE(w.Session().Answered(), q + 1);
                QTest::touchEvent(&w, TouchScreen()).release(q, centre, &w);
                break;
            }
            case TWay::Click: QTest::mouseClick(flag, Qt::LeftButton); break;
            case TWay::Key: {
                // The place in the string is the answer: answer 0 is key 1, answer 5 is key 6,
                // answer 9 is key 0.
                const char key = "1234567890-^"[answer];
                QTest::keyClick(&screen, key);
                break;
            }
        }
        QCoreApplication::processEvents();
        // A key answers without the flag's signal. A touch or a click must give exactly one, so a
        // touch may not count a second time as a mouse click.
        QCOMPARE(chosen.count(), way == TWay::Key ? 0 : 1);
        // Still one answer for this question after the finger or button is up.
        QCOMPARE(w.Session().Answered(), q + 1);
    }
    QVERIFY(!w.Session().Running());
    QCOMPARE(w.Stores().Records().Count(), 1);
    const TTestRecord& stored = w.Stores().Records().Records(0);
    QCOMPARE(stored.NumRecords(), n);
    for (int q = 0; q < n; ++q) QCOMPARE(stored.GetAnswers(q), given[q]);
    QVERIFY(!w.Session().Feedback());  // the learner's own setting is back

    // The end: a star for today's run against the goal of four, the score, and the start flag again.
    QCOMPARE(Find<QLabel>(&screen, "今日の星")->text(), QString("★☆☆☆"));
    // The score is counted again from the stored record, so the label is checked against what was
    // saved.
    int right = 0;
    for (int q = 0; q < n; ++q) right += stored.GetAnswers(q) == stored.GetCorrects(q);
    QCOMPARE(Find<QLabel>(&screen, "点数")->text(), QString("%1問中%2問").arg(n).arg(right));
    QVERIFY(StartFlag(screen)->isVisible());
    QVERIFY(f.errors.isEmpty());
}

// Asks the trainer for the correct answer before each tap, so one tap is surely right and the next
// surely wrong.
void TestChildScreen::praiseAndPulse() {
    TWindowRig f;
    TForm1& w = f.Start();
    TChildScreen& screen = Enter(f);
    QTest::mouseClick(StartFlag(screen), Qt::LeftButton);
    QVERIFY(f.Until([&] { return w.Session().AwaitingAnswer(); }, 3000));

    // Right: the flag tapped is praised for a moment, the run goes straight on.
    const int right = w.Session().Trainer().GetCorrectAnswerIndex();
    QTest::mouseClick(Flag(screen, right), Qt::LeftButton);
    QCOMPARE(Flag(screen, right)->Mark(), TFlagButton::TMark::Praise);
    // Goes 50 ms past the praise's length, so the check does not sit on the very moment it ends.
    f.clock->Advance(TChildScreen::kPraiseMs + 50);
    QCOMPARE(Flag(screen, right)->Mark(), TFlagButton::TMark::None);

    // Wrong: the right flag pulses while its chord sounds again.
    QVERIFY(f.Until([&] { return w.Session().AwaitingAnswer(); }, 3000));
    const int correct = w.Session().Trainer().GetCorrectAnswerIndex();
    // The next flag, with the last wrapping to the first: of six, a correct 5 gives 0. It differs
    // from the correct one as long as there are two flags or more.
    const int wrong = (correct + 1) % static_cast<int>(screen.Flags().size());
    // Counted before the tap, so that messages already sent for the questions are left out.
    const size_t mark = f.port->Count();
    QTest::mouseClick(Flag(screen, wrong), Qt::LeftButton);
    QCOMPARE(Flag(screen, correct)->Mark(), TFlagButton::TMark::Pulse);
    QCOMPARE(Flag(screen, wrong)->Mark(), TFlagButton::TMark::None);
    const TChord chord = w.Session().LastFeedback()->Replay;
    QVERIFY(!chord.empty());
    // Sixteen messages come before the chord's own. For a chord of three notes the wait is for
    // mark + 19 messages.
    QVERIFY(f.port->WaitForCount(mark + 16 + chord.size(), std::chrono::seconds(5)));
    const auto sent = f.port->Messages();
    // The word holds the status in its lowest byte, then the note, then the velocity: note 60 at
    // 127 is 0x7F3C90.
    QCOMPARE(sent[mark + 16], NoteOnWord(chord[0], 127));
    f.clock->Advance(TRunSession::kWrongAnswerPauseMs + 50);
    QCOMPARE(Flag(screen, correct)->Mark(), TFlagButton::TMark::None);
    QVERIFY(w.Session().Running());
}

void TestChildScreen::flagsFitTheWindow_data() {
    QTest::addColumn<int>("answers");
    for (int n : {2, 9, 14}) QTest::addRow("%d answers", n) << n;
}

void TestChildScreen::flagsFitTheWindow() {
    QFETCH(int, answers);
    TWindowRig f;
    TForm1& w = f.Start();
    // A course step of that many chords: the screen asks the course's step.
    w.Stores().Menus().Add(CourseStepMenu(answers));
    TChildScreen& screen = Enter(f, {1024, 600});
    // Had the window refused this size, the checks below would measure some other one.
    QCOMPARE(w.size(), QSize(1024, 600));
    QTest::mouseClick(StartFlag(screen), Qt::LeftButton);
    QVERIFY(w.Session().Running());
    const QList<TFlagButton*> flags = screen.Flags();
    QCOMPARE(flags.size(), answers);
    // Rectangles placed so far, all in the window's coordinates. Each flag is compared with the
    // three controls and the flags before it, so no pair with a flag in it is left out.
    QList<QRect> seen;
    const QRect inside = w.rect();
    for (QWidget* c : {Find<QWidget>(&screen, "もう一度"), Find<QWidget>(&screen, "おとなへ戻る"),
                       Find<QWidget>(&screen, "進み具合")}) {
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        QVERIFY2(inside.contains(r), qPrintable(c->accessibleName()));
        seen << r;
    }
    for (TFlagButton* flag : flags) {
        QVERIFY(flag->isVisible());
        const QRect r(flag->mapTo(&w, QPoint(0, 0)), flag->size());
        // At least 96 pixels each way; a failure prints the size found.
        QVERIFY2(r.width() >= 96 && r.height() >= 96, qPrintable(QString("%1×%2").arg(r.width()).arg(r.height())));
        QVERIFY(inside.contains(r));
        for (const QRect& other : seen) QVERIFY2(!r.intersects(other), qPrintable(flag->accessibleName()));
        seen << r;
        QVERIFY(!flag->accessibleName().isEmpty());
        QVERIFY(!flag->accessibleDescription().isEmpty());
    }
    // Bigger with the window.
    const QSize before = flags[0]->size();
    w.resize(2048, 1200);
    QCoreApplication::processEvents();
    QVERIFY(flags[0]->width() > before.width() && flags[0]->height() > before.height());
}

void TestChildScreen::onlyAHoldLeaves_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("button") << false;
    QTest::newRow("Esc") << true;
}

void TestChildScreen::onlyAHoldLeaves() {
    QFETCH(bool, escape);
    TWindowRig f;
    TForm1& w = f.Start();
    TChildScreen& screen = Enter(f);
    // The same steps serve both rows, with the mouse on the leave button or with the Esc key.
    auto press = [&] {
        if (escape)
            QTest::keyPress(&screen, Qt::Key_Escape);
        else
            QTest::mousePress(LeaveButton(screen), Qt::LeftButton);
    };
    auto release = [&] {
        if (escape)
            QTest::keyRelease(&screen, Qt::Key_Escape);
        else
            QTest::mouseRelease(LeaveButton(screen), Qt::LeftButton);
    };
    // A click: the ring shows for a moment, then goes; the screen stays.
    press();
    release();
    QVERIFY(screen.Hold().RingShown(f.clock->NowMs()));
    f.clock->Advance(3000);
    QVERIFY(!screen.Hold().RingShown(f.clock->NowMs()));
    QVERIFY(w.ChildScreenShown());
    // Held but let go early: still there, and the next hold starts from nothing.
    press();
    // Just short of the two seconds. Had the hold gone on counting after the release, the 3000 ms
    // below would have completed it.
    f.clock->Advance(1900);
    release();
    f.clock->Advance(3000);
    QVERIFY(w.ChildScreenShown());
    // Held for two seconds: the pages are back.
    const int64_t pressed = f.clock->NowMs();
    press();
    // Until moves the clock as it waits, which is how the hold comes to its end here.
    QVERIFY(f.Until([&] { return !w.ChildScreenShown(); }, 3000));
    // Exactly the full hold: had the 1900 ms from before been kept, the screen would have left
    // after 100 ms.
    QCOMPARE(f.clock->NowMs() - pressed, THoldToLeave::kHoldMs);
    // The release comes when the screen is already gone, and the pages must stay.
    release();
    QVERIFY(w.PageControl1->isVisible());
    // No run was going, so there was nothing to ask about.
    QVERIFY(f.questions.isEmpty());
}

void TestChildScreen::leavingDuringARunAsks() {
    TWindowRig f;
    TForm1& w = f.Start();
    TChildScreen& screen = Enter(f);
    QTest::mouseClick(StartFlag(screen), Qt::LeftButton);
    QVERIFY(f.Until([&] { return w.Session().AwaitingAnswer(); }, 3000));
    // One answer is given, so the run has something to lose.
    QTest::mouseClick(Flag(screen, 0), Qt::LeftButton);
    auto hold = [&] {
        QTest::keyPress(&screen, Qt::Key_Escape);
        f.clock->Advance(THoldToLeave::kHoldMs);
        QTest::keyRelease(&screen, Qt::Key_Escape);
    };
    // Set before the hold, because the question comes up and is answered while the clock moves.
    f.answerYes = false;
    hold();
    QCOMPARE(f.questions, QStringList{"この回の答えは保存されません。中止しますか？"});
    QVERIFY(w.ChildScreenShown());
    QVERIFY(w.Session().Running());
    f.answerYes = true;
    hold();
    // A refusal is not remembered: the second hold asks again.
    QCOMPARE(f.questions.size(), 2);
    QVERIFY(!w.ChildScreenShown());
    QVERIFY(!w.Session().Running());
    QVERIFY(!w.Session().Feedback());
    // The answer given is dropped with the run, and no partial record is stored.
    QCOMPARE(w.Stores().Records().Count(), 0);
}

void TestChildScreen::testPageFollowsTheChildsMenu() {
    TWindowRig f;
    TForm1& w = f.Start();
    w.Stores().Menus().Add(CourseStepMenu(3));
    TChildScreen& screen = Enter(f);
    QCOMPARE(screen.Flags().size(), 3);
    QTest::keyPress(&screen, Qt::Key_Escape);
    f.clock->Advance(THoldToLeave::kHoldMs);
    QTest::keyRelease(&screen, Qt::Key_Escape);
    QVERIFY(!w.ChildScreenShown());
    // The step the child was asked is the test page's menu now, keys and all.
    QCOMPARE(Find<QListWidget>(w.TestPage, "メニュー")->currentRow(), 1);
    QCOMPARE(w.TestPage->Keys().size(), 3);
}

void TestChildScreen::childLearnerStartsOnTheScreen() {
    // Carries the window's size out of the first rig's block, to compare with a plain start below.
    QSize left;
    {
        // Left to the event loop, as in the program: the very first paint is
        // already the child's screen, never the settings page.
        TWindowRig f({{"a/child", 1}});
        TForm1& w = f.Start({.How = TStartUp::FirstPaint});
        struct TFirstPaint : QObject {
            TForm1* Form;
            std::optional<bool> ChildShown;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* widget = qobject_cast<QWidget*>(o);
                // Keeps only the first paint inside this window; later ones leave the value alone.
                // Returning false lets each event go on to its widget.
                if (e->type() == QEvent::Paint && widget && widget->window() == Form && !ChildShown)
                    ChildShown = Form->ChildScreenShown();
                return false;
            }
        } paint;
        paint.Form = &w;
        // Any of the window's widgets: the first to be drawn need not be the window itself.
        qApp->installEventFilter(&paint);
        QVERIFY(f.Until([&] { return paint.ChildShown.has_value(); }, 0));
        QVERIFY(*paint.ChildShown);
        QVERIFY(w.isMaximized());
        QVERIFY(Find<QCheckBox>(w.SettingsPage, kChildSwitch)->isChecked());
        QVERIFY(f.errors.isEmpty());
        // A grown-up who leaves finds the window as a start on the settings page shows it.
        QTest::keyPress(w.ChildScreen, Qt::Key_Escape);
        f.clock->Advance(THoldToLeave::kHoldMs);
        QTest::keyRelease(w.ChildScreen, Qt::Key_Escape);
        QVERIFY(!w.ChildScreenShown());
        QVERIFY(!w.isMaximized());
        left = w.size();
    }
    TWindowRig f;
    TForm1& w = f.Start();
    QVERIFY(!w.ChildScreenShown());
    QCOMPARE(left, w.size());
    const QString first = QString::fromStdString(w.Learners().Learners()[0]);
    QVERIFY(w.SettingsPage->AddLearner("ゆき"));
    QVERIFY(w.SettingsPage->SwitchLearner("ゆき"));
    QVERIFY(!w.ChildScreenShown());
    // The switch belongs to the learner now open, ゆき. It opens the child's screen when she is next
    // switched to, while the first learner still gets the pages.
    Find<QCheckBox>(w.SettingsPage, kChildSwitch)->setChecked(true);
    QVERIFY(w.SettingsPage->SwitchLearner(first));
    QVERIFY(!w.ChildScreenShown());
    QVERIFY(w.SettingsPage->SwitchLearner("ゆき"));
    QVERIFY(w.ChildScreenShown());
    QVERIFY(w.isMaximized());
    QVERIFY(f.errors.isEmpty());
}

QTEST_MAIN(TestChildScreen)
#include "test_child_screen.moc"
