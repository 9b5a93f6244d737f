// sorvenna-screenshots: pictures of every page, taken the way a learner uses
// the program: tabs and buttons clicked, answers typed on the keyboard, the
// child's flags tapped, time moved on a clock of its own so that every
// picture shows the same moment. It plays whole runs into the data folder it
// is given: point it at a scratch copy.
// usage: sorvenna-screenshots OUT-DIR [WIDTHxHEIGHT] [-authoring]
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>
#include <cstdio>
#include <functional>

#include "ChildScreen.h"
#include "Course.h"
#include "FakeClock.h"
#include "PageControl.h"
#include "TestPage.h"
#include "RecordingPort.h"
#include "SynthPort.h"
#include "Unit1.h"

namespace {

// The answer keys typed on the keyboard, in the keys' order.
const char kAnswerKeys[] = "1234567890-^";

class TShooter {
public:
    TShooter(TForm1& w, TFakeClock& clock, QString folder) : W(w), Clock(clock), Folder(std::move(folder)) {}

    bool Ok = true;

    void Shoot(const QString& name) {
        QApplication::processEvents();
        Ok = W.grab().save(QDir(Folder).filePath(name + ".png")) && Ok;
    }
    // A tab clicked by its caption.
    void Tab(const QString& caption) {
        QTabBar* bar = W.PageControl1->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QApplication::processEvents();
    }
    template <class T = QAbstractButton>
    T* Find(const QString& name) {
        for (T* w : W.findChildren<T*>())
            if (w->isVisible() && (w->accessibleName() == name || Text(w) == name)) return w;
        std::fprintf(stderr, "sorvenna-screenshots: no control \"%s\" to be seen\n", qPrintable(name));
        return nullptr;
    }
    void Click(const QString& name) {
        if (auto* b = Find(name)) b->click();
        QApplication::processEvents();
    }
    // Time moves on until the run asks a question (or ends).
    void ToQuestion() {
        for (int i = 0; i < 50 && W.Session().Running() && !W.Session().AwaitingAnswer(); ++i)
            Clock.RunNextTimer(5'000);
    }
    void Type(QWidget* to, int32_t answer) {
        if (answer >= 0 && answer < 12) QTest::keyClick(to, kAnswerKeys[answer]);
        QApplication::processEvents();
    }
    int32_t Right() const { return W.Session().Trainer().GetCorrectAnswerIndex(); }
    int32_t Wrong() const {
        const int32_t n = std::max(1, W.Session().Trainer().Menu()->NumAnswers());
        return (Right() + 1) % n;
    }
    // Answers the rest of the run, every nth answer wrong.
    void Finish(QWidget* to, int wrongEvery) {
        Finish([&](int32_t answer) { Type(to, answer); }, wrongEvery);
    }
    // The same on the child's screen, its flags tapped.
    void FinishByTaps(int wrongEvery) { Finish([&](int32_t answer) { Tap(answer); }, wrongEvery); }
    void Tap(int32_t answer) {
        for (TFlagButton* flag : W.ChildScreen->Flags())
            if (flag->Answer == answer) QTest::mouseClick(flag, Qt::LeftButton);
        QApplication::processEvents();
    }

    TForm1& W;
    TFakeClock& Clock;
    QString Folder;

private:
    void Finish(const std::function<void(int32_t)>& answer, int wrongEvery) {
        // Bounded: an answer that cannot be given would never end the run.
        for (int q = 0; W.Session().Running(); ++q) {
            if (q == 1000) {
                std::fprintf(stderr, "sorvenna-screenshots: the run does not end\n");
                Ok = false;
                return;
            }
            ToQuestion();
            answer(q % wrongEvery == 0 ? Wrong() : Right());
        }
    }
    static QString Text(QObject* o) {
        if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
        return {};
    }
};

bool TakePages(TShooter& s, bool authoring) {
    TForm1& w = s.W;
    s.Tab(QObject::tr("設定"));
    s.Shoot("settings");
    s.Tab(QCoreApplication::translate("TForm1", "テスト"));
    s.Shoot("test");
    auto* menus = s.Find<QListWidget>(QCoreApplication::translate("TTestPage", "メニュー"));
    if (menus && menus->count() > 0) {
        menus->setCurrentRow(0);
        s.Click(QCoreApplication::translate("TTestPage", "スタート"));
        s.ToQuestion();
        s.Shoot("test-run");
        s.Type(w.TestPage, s.Right());
        s.Shoot("test-feedback-right");
        s.ToQuestion();
        s.Type(w.TestPage, s.Wrong());
        s.Shoot("test-feedback-wrong");
        s.Finish(w.TestPage, 4);
        s.Shoot("test-summary");
        s.Click(QCoreApplication::translate("TTestPage", "和音コース"));
        s.Shoot("test-course");
        // The single-tone pitch test: a tone asked, then the result (a third of the names a semitone off).
        s.Click(QCoreApplication::translate("TTestPage", "単音テスト"));
        s.ToQuestion();
        s.Shoot("pitch-test");
        s.Finish(w.TestPage, 3);
        s.Shoot("pitch-result");
        s.Click(QCoreApplication::translate("TTestPage", "成績を見る"));
        s.Shoot("results-pitch");
        menus->setCurrentRow(0);
    }
    s.Tab(QCoreApplication::translate("TForm1", "成績"));
    s.Shoot("results");
    if (auto* runs = s.Find<QAbstractItemView>(QCoreApplication::translate("TResultsPage", "テストの記録"));
        runs && runs->model()->rowCount() > 0) {
        // The oldest run clicked: its table, and the chart of its menu.
        const QModelIndex oldest = runs->model()->index(runs->model()->rowCount() - 1, 0);
        runs->scrollTo(oldest);
        QTest::mouseClick(runs->viewport(), Qt::LeftButton, {}, runs->visualRect(oldest).center());
        s.Shoot("results-selected");
    }
    if (authoring) {
        s.Tab(QCoreApplication::translate("TForm1", "メニューの作成"));
        s.Shoot("menu-editor");
        s.Tab(QCoreApplication::translate("TForm1", "メニュー補助"));
        s.Shoot("menu-helper");
        s.Tab(QCoreApplication::translate("TForm1", "メニュー補助2"));
        s.Shoot("menu-helper2");
    }
    return menus && menus->count() > 0;
}

void TakeChildScreen(TShooter& s, const QSize& size) {
    TForm1& w = s.W;
    s.Tab(QCoreApplication::translate("TForm1", "テスト"));
    s.Click(QCoreApplication::translate("TTestPage", "こどもモード"));
    // The child's screen at the size of a small tablet (or what the screen has).
    w.setWindowState(Qt::WindowNoState);
    w.resize(size.boundedTo(w.screen()->availableGeometry().size()));
    QApplication::processEvents();
    s.Shoot("child");
    s.Click(QCoreApplication::translate("TChildScreen", "スタート"));
    s.ToQuestion();
    s.Shoot("child-run");
    s.Tap(s.Right());
    s.Clock.Advance(TChildScreen::kPraiseMs / 2);
    s.Shoot("child-right");
    s.ToQuestion();
    s.Tap(s.Wrong());
    s.Clock.Advance(TRunSession::kWrongAnswerPauseMs / 4);
    s.Shoot("child-wrong");
    s.FinishByTaps(5);
    s.Shoot("child-end");
    // Course steps of 2, 9 and 14 chords, each chosen in the test page's list
    // (the screen asks the chosen step) and shot with its first chord asked.
    for (int step : {2, 9, 14}) {
        // Back to the pages as a parent leaves: the button held for two seconds.
        if (auto* leave = s.Find(QCoreApplication::translate("TChildScreen", "おとなへ戻る"))) {
            QTest::mousePress(leave, Qt::LeftButton);
            s.Clock.Advance(THoldToLeave::kHoldMs + 100);
            QTest::mouseRelease(leave, Qt::LeftButton);
            QApplication::processEvents();
        }
        w.Stores().Menus().Add(CourseStepMenu(step));
        if (auto* menus = s.Find<QListWidget>(QCoreApplication::translate("TTestPage", "メニュー")))
            menus->setCurrentRow(menus->count() - 1);
        s.Click(QCoreApplication::translate("TTestPage", "こどもモード"));
        w.setWindowState(Qt::WindowNoState);
        w.resize(size.boundedTo(w.screen()->availableGeometry().size()));
        s.Click(QCoreApplication::translate("TChildScreen", "スタート"));
        s.ToQuestion();
        s.Shoot(QString("child-step%1").arg(step));
        s.FinishByTaps(5);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sorvenna-screenshots OUT-DIR [WIDTHxHEIGHT] [-authoring]\n");
        return 2;
    }
    const QString folder = args[1];
    if (!QDir().mkpath(folder)) return 1;
    QSize size;
    for (const QString& a : args.mid(2)) {
        const QStringList wh = a.split('x');
        if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    auto clock = std::make_shared<TFakeClock>();
    TForm1Options o;
    o.Arguments = args.mid(2);
    o.Clock = clock;
    o.Seed = 12345;
    // The built-in synthesizer's name, so the output opens as on a first start; nothing sounds.
    o.Ports = std::make_unique<TRecordingPortService>(std::vector<std::string>{TSynthPortService::Name});
    o.Confirm = [](const QString&) { return true; };
    TForm1 w(std::move(o));
    if (size.isValid()) w.resize(size);
    w.show();
    w.FinishStartUp();
    TShooter s(w, *clock, folder);
    if (TakePages(s, w.AuthoringMode)) TakeChildScreen(s, size.isValid() ? size : QSize(1024, 600));
    return s.Ok ? 0 : 1;
}
