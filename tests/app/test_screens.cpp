// The window on the screens families have: every page usable at 800×552 (and
// at 1024×600), in each state a run leaves it in, without the window growing;
// and its size and place kept per computer. Offscreen, on a laptop's screen
// with a monitor beside it, real files.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Cp932.h"
#include "KeyButton.h"
#include "LayoutCheck.h"
#include "PageControl.h"
#include "PitchChart.h"
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include "ProgressChart.h"
#include "ResultsPage.h"
#include "TestPage.h"
#include "Unit1.h"
#include "window_rig.h"

namespace {

// The screens, in logical pixels: a 1366×768 laptop, primary, and a full-HD monitor on its right.
const QRect kLaptop(0, 0, 1366, 768);
const QRect kMonitor(1366, 0, 1920, 1080);

// The run's feedback on (the learner's default); runs played through the
// answer keys, time moved on the rig's clock.
struct Fixture : TWindowRig {
    Fixture() : TWindowRig({{"a/feedback", true}}) { seed = 7; }
    QString Kept(const QString& key) const {
        return QSettings(File("config.ini"), QSettings::IniFormat).value(key).toString();
    }
    TForm1& Start(QStringList args = {}) {
        TForm1& w = TWindowRig::Start({.Arguments = args});
        w.Stores().Records();
        QApplication::processEvents();
        return w;
    }
    // Moves the run on to its next question (or its end).
    void ToQuestion() {
        Until([&] { return !form->Session().Running() || form->Session().AwaitingAnswer(); }, 10'000);
    }
    void Press(int32_t answer) {
        for (TKeyButton* key : Keys())
            if (key->Tag == answer) Click(key);
    }
    // Plays the run started out to its end, every third answer wrong.
    void Finish() {
        for (int q = 0; form->Session().Running(); ++q) {
            ToQuestion();
            if (!form->Session().Running()) break;
            const int32_t right = form->Session().Trainer().GetCorrectAnswerIndex();
            const int32_t answers = std::max(1, form->Session().Trainer().Menu()->NumAnswers());
            Press(q % 3 == 0 ? (right + 1) % answers : right);
        }
    }
};

// A menu of many answers, more than the course ever asks at once.
std::unique_ptr<TTrainingMenu> LongMenu(int answers) {
    auto m = std::make_unique<TTrainingMenu>();
    // A title far longer than the window is wide: it wraps or scrolls, never widens the window.
    std::string title = "たくさんの和音を一度に聞き分けるメニュー";
    for (int i = 0; i < 6; ++i) title += "、その題名は窓の幅よりずっと長い";
    m->SetText(Utf8ToCp932(title));
    for (int i = 0; i < answers; ++i)
        m->AddChord({48 + i, 52 + i, 55 + i}, Utf8ToCp932("和音" + std::to_string(i + 1)));
    m->SetLen(answers * 2);
    return m;
}

QRect FrameOn(const TForm1& w) { return w.frameGeometry(); }

}  // namespace

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void everyControlWithinReach_data();
    void everyControlWithinReach();
    void legendShowsEveryAnswer();
    void firstStartFitsTheScreen();
    void sizeAndPlaceComeBack();
};

void TestScreens::everyControlWithinReach_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800×552") << QSize(800, 552);
    QTest::newRow("1024×600") << QSize(1024, 600);
}

void TestScreens::everyControlWithinReach() {
    QFETCH(QSize, size);
    Fixture f;
    TForm1& w = f.Start({"-canning", "-authoring"});
    w.resize(size);
    QApplication::processEvents();
    TTestPage* page = w.TestPage;
    auto* menus = Find<QListWidget>(page, "メニュー");
    const QStringList actions = {"スタート", "もう一度", "和音コース", "単音テスト", "こどもモード"};

    // Every page, each control within reach; the window as it was sized.
    auto checkPages = [&](const QString& state, const QList<int>& pages) {
        for (int tab : pages) {
            if (!w.Session().Running()) w.PageControl1->setCurrentIndex(tab);
            QApplication::processEvents();
            const QString where = QString("%1, page %2: ").arg(state).arg(tab);
            QVERIFY2(w.size() == size,
                     qPrintable(where + QString("the window grew to %1×%2").arg(w.width()).arg(w.height())));
            const QSize least = w.minimumSize().expandedTo(w.minimumSizeHint());
            QVERIFY2(least.width() <= 800 && least.height() <= 552,
                     qPrintable(where + QString("the window needs %1×%2").arg(least.width()).arg(least.height())));
            const QStringList problems = LayoutCheck::Problems(w.PageControl1->currentWidget());
            QVERIFY2(problems.isEmpty(), qPrintable(where + problems.join("\n")));
        }
        w.PageControl1->setCurrentIndex(1);
        QApplication::processEvents();
    };
    // The test page's main actions in view without scrolling, near スタート, and today's count.
    auto checkActions = [&](const QString& state) {
        QWidget* start = Find<QAbstractButton>(page, w.Session().Running() ? "中止" : "スタート");
        QVERIFY2(LayoutCheck::ShownWhole(start), qPrintable(state));
        const int near = start->mapTo(&w, QPoint(0, start->height())).y() + 3 * start->height();
        auto* today = Find<QLabel>(page, "今日の練習");
        QVERIFY2(today->isVisible() && today->text().startsWith("今日 "), qPrintable(state));
        QList<QWidget*> shown = {today};
        for (const QString& name : actions.mid(1)) shown << Find<QAbstractButton>(page, name);
        for (QWidget* c : shown) {
            QVERIFY2(c->isVisible(), qPrintable(state + ": " + LayoutCheck::Describe(c)));
            const QString what = state + ": " + LayoutCheck::Describe(c);
            QVERIFY2(LayoutCheck::ShownWhole(c), qPrintable(what + " needs scrolling"));
            QVERIFY2(c->mapTo(&w, QPoint(0, c->height())).y() <= near, qPrintable(what + " is far from スタート"));
        }
    };

    // The results page first shows the pitch test's chart, as in the screenshots.
    checkPages("idle", {0, 1, 3, 4, 5});
    checkActions("idle");

    // During a run: its question asked.
    menus->setCurrentRow(0);
    f.Click(page, "スタート");
    f.ToQuestion();
    QVERIFY(w.Session().Running());
    checkPages("a run", {1});
    checkActions("a run");

    // Its summary.
    f.Finish();
    QVERIFY(Find<QLabel>(page, "この回の結果")->isVisible());
    checkPages("the summary", {1});
    checkActions("the summary");

    // A pitch test's result: the per-class items and the whole table, which scroll.
    f.Click(page, "単音テスト");
    QVERIFY(w.Session().Running());
    f.Finish();
    QVERIFY(Find<QTableWidget>(page, "出した音と答えた音名")->isVisible());
    checkPages("the pitch result", {1});
    checkActions("the pitch result");

    // On the results page: the pitch test's history, then the chord run's table and chart.
    f.Click(page, "成績を見る");
    QVERIFY(Find<TPitchChart>(w.ResultsPage)->isVisible());
    checkPages("the pitch test's history", {2});
    w.PageControl1->setCurrentIndex(2);
    auto* runs = Find<QListView>(w.ResultsPage, "テストの記録");
    runs->selectionModel()->select(runs->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    QVERIFY(Find<TProgressChart>(w.ResultsPage)->isVisible());
    QVERIFY(Find<QTableWidget>(w.ResultsPage, "成績表")->isVisible());
    checkPages("the chord run's table", {0, 1, 2, 3, 4, 5});
    runs->clearSelection();
    checkPages("no run selected", {2});

    // A long menu: its keys scroll within their panel.
    w.Stores().Menus().Add(LongMenu(30));
    menus->setCurrentRow(menus->count() - 1);
    QCOMPARE(f.Keys().size(), 30);
    checkPages("a long menu", {1});
    checkActions("a long menu");
    QVERIFY(f.errors.isEmpty());
}

void TestScreens::legendShowsEveryAnswer() {
    Fixture f;
    TForm1& w = f.Start();
    w.resize(800, 552);
    // A run of fourteen answers, the course's most, then its chart.
    w.Stores().Menus().Add(LongMenu(14));
    TTestPage* page = w.TestPage;
    auto* menus = Find<QListWidget>(page, "メニュー");
    menus->setCurrentRow(menus->count() - 1);
    f.Click(page, "スタート");
    f.Finish();
    f.Click(page, "成績を見る");
    QApplication::processEvents();
    auto* chart = Find<TProgressChart>(w.ResultsPage);
    auto* legend = Find<QListWidget>(chart, "凡例");
    QCOMPARE(legend->count(), 16);  // the answers per day, all answers, and each answer
    QCOMPARE(legend->item(15)->text(), "和音14");
    // Each entry whole, in view or scrolled into it; a click switches its line off.
    for (int i = 0; i < legend->count(); ++i) {
        QListWidgetItem* item = legend->item(i);
        legend->scrollToItem(item);
        const QRect r = legend->visualItemRect(item);
        QVERIFY2(legend->viewport()->rect().contains(r), qPrintable(item->text()));
        QVERIFY2(legend->fontMetrics().horizontalAdvance(item->text()) + legend->iconSize().width() < r.width(),
                 qPrintable(item->text()));
    }
    QTest::mouseClick(legend->viewport(), Qt::LeftButton, {}, legend->visualItemRect(legend->item(15)).center());
    QVERIFY(!Find<QChartView>(chart)->chart()->series()[15]->isVisible());
    QVERIFY(legend->item(15)->font().strikeOut());
    QCOMPARE(w.size(), QSize(800, 552));
    const QStringList problems = LayoutCheck::Problems(w.ResultsPage);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void TestScreens::firstStartFitsTheScreen() {
    Fixture f;
    TForm1& w = f.Start();
    QCOMPARE(w.screen()->name(), QGuiApplication::primaryScreen()->name());
    QVERIFY2(kLaptop.contains(FrameOn(w)), qPrintable(QString("%1,%2 %3×%4")
                                                          .arg(FrameOn(w).x())
                                                          .arg(FrameOn(w).y())
                                                          .arg(FrameOn(w).width())
                                                          .arg(FrameOn(w).height())));
    QVERIFY(!w.isMaximized());
    // Closed at once, it opens the same again.
    const QRect first = w.geometry();
    f.form.reset();
    QCOMPARE(f.Start().geometry(), first);
}

void TestScreens::sizeAndPlaceComeBack() {
    Fixture f;
    const QRect left(140, 90, 900, 620);
    {
        TForm1& w = f.Start();
        w.setGeometry(left);
        QApplication::processEvents();
        f.form.reset();
    }
    QCOMPARE(f.Kept("a/window"), "140,90,900,620");
    {
        TForm1& w = f.Start();
        QCOMPARE(w.geometry(), left);
        QVERIFY(!w.isMaximized());
        // Left maximised: maximised again, and its place when made normal is kept.
        w.showMaximized();
        QApplication::processEvents();
        f.form.reset();
    }
    {
        TForm1& w = f.Start();
        QVERIFY(w.isMaximized());
        QCOMPARE(w.normalGeometry(), left);
        // Out of the taskbar to practise (a reminder's click): maximised still.
        w.showMinimized();
        w.BringToPractice();
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isMaximized());
        w.showNormal();
        QApplication::processEvents();
        QCOMPARE(w.geometry(), left);
        f.form.reset();
    }

    // On the monitor: it comes back there.
    const QRect onMonitor(1600, 200, 1000, 700);
    f.Config("a/window", "1600,200,1000,700");
    QCOMPARE(f.Start().geometry(), onMonitor);
    QCOMPARE(f.form->screen()->geometry(), kMonitor);
    f.form.reset();

    // The monitor is gone (the place is off every screen now): on the laptop, at its size.
    f.Config("a/window", "3400,200,1000,700");
    {
        TForm1& w = f.Start();
        QCOMPARE(w.size(), onMonitor.size());
        QVERIFY(kLaptop.contains(FrameOn(w)));
        f.form.reset();
    }

    // Left on the child's screen: the next start has the place that screen gives back.
    f.Config("a/window", "140,90,900,620");
    {
        TForm1& w = f.Start();
        w.ShowChildScreen();
        QVERIFY(w.ChildScreenShown());
        QVERIFY(w.isMaximized());
        f.form.reset();
    }
    QCOMPARE(f.Kept("a/window"), "140,90,900,620");
    TForm1& w = f.Start();
    QVERIFY(!w.isMaximized());
    QCOMPARE(w.geometry(), left);
    QVERIFY(f.errors.isEmpty());
}

int main(int argc, char** argv) {
    // Two screens, whatever the scale: their sizes in device pixels follow QT_SCALE_FACTOR.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    QTemporaryDir config;
    QFile screens(config.filePath("screens.json"));
    if (!screens.open(QIODevice::WriteOnly)) return 1;
    auto screen = [scale](const char* name, const QRect& r) {
        return QString(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5, "logicalDpi": 96})")
            .arg(name)
            .arg(r.x() * scale)
            .arg(r.y() * scale)
            .arg(r.width() * scale)
            .arg(r.height() * scale);
    };
    screens.write(
        QString(R"({"screens": [%1, %2]})").arg(screen("laptop", kLaptop), screen("monitor", kMonitor)).toUtf8());
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
