// The window on the screens families have: every page usable at 800×552 (and
// at 1024×600), in each state a run leaves it in, without the window growing;
// and its size and place kept per computer. Offscreen, on a laptop's screen
// with a monitor beside it, real files.
#include <QAccessible>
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
#include "FakeClock.h"
#include "KeyButton.h"
#include "LayoutCheck.h"
#include "PageControl.h"
#include "PitchChart.h"
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include "ProgressChart.h"
#include "RecordingPort.h"
#include "ResultsPage.h"
#include "TestPage.h"
#include "Unit1.h"

namespace {

// The screens, in logical pixels: a 1366×768 laptop, primary, and a full-HD monitor on its right.
const QRect kLaptop(0, 0, 1366, 768);
const QRect kMonitor(1366, 0, 1920, 1080);

struct Fixture {
    QTemporaryDir dir;
    QStringList errors;
    std::unique_ptr<TForm1> form;
    std::shared_ptr<TFakeClock> clock = std::make_shared<TFakeClock>();

    Fixture() {
        QSettings ini(dir.filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("a/dev", "テスト用ポート");
    }
    void Keep(const QString& key, const QString& value) {
        QSettings ini(dir.filePath("config.ini"), QSettings::IniFormat);
        ini.setValue(key, value);
    }
    QString Kept(const QString& key) const {
        return QSettings(dir.filePath("config.ini"), QSettings::IniFormat).value(key).toString();
    }
    TForm1& Start(QStringList args = {}) {
        TForm1Options o;
        o.DataDir = dir.path();
        o.Arguments = args;
        o.Ports = std::make_unique<TRecordingPortService>(std::vector<std::string>{"テスト用ポート"});
        o.Seed = 7;
        o.Clock = clock;
        o.ShowError = [this](const QString& t) { errors << t; };
        o.Beep = [] {};
        o.Confirm = [](const QString&) { return true; };
        form = std::make_unique<TForm1>(std::move(o));
        form->show();
        form->FinishStartUp();
        form->Stores().Records();
        QApplication::processEvents();
        return *form;
    }
    // Ticks the run on to its next question (or its end).
    void ToQuestion() {
        while (form->Session().Running() && form->Session().TickInterval()) form->TestPage->Timer1Timer(nullptr);
    }
    void Press(int32_t answer) {
        for (TKeyButton* key : form->TestPage->Keys())
            if (key->Tag == answer) form->TestPage->KeyClick(key);
    }
    // Plays the run started out to its end, every third answer wrong.
    void Finish() {
        for (int q = 0; form->Session().Running(); ++q) {
            ToQuestion();
            const int32_t right = form->Session().Trainer().GetCorrectAnswerIndex();
            const int32_t answers = std::max(1, form->Session().Trainer().Menu()->NumAnswers());
            Press(q % 3 == 0 ? (right + 1) % answers : right);
        }
    }
};

// The shown control under top whose accessible name (a button's text, a
// label's text) is name, or starts with it.
QWidget* Named(QWidget* top, const QString& name, bool prefix = false) {
    for (QWidget* c : top->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(top)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        const QString own = a ? a->text(QAccessible::Name) : QString();
        if (prefix ? own.startsWith(name) : own == name) return c;
    }
    return nullptr;
}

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
    const QStringList actions = {"スタート", "もう一度", "和音コース", "単音テスト", "こどもモード"};

    // Every page, each control within reach; the window as it was sized.
    auto checkPages = [&](const QString& state, const QList<int>& pages) {
        for (int tab : pages) {
            if (!w.Session().Running()) w.PageControl1->setCurrentIndex(tab);
            QApplication::processEvents();
            const QString where = QString("%1, page %2: ").arg(state).arg(tab);
            QVERIFY2(w.size() == size, qPrintable(where + QString("the window grew to %1×%2")
                                                              .arg(w.width())
                                                              .arg(w.height())));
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
        QWidget* start = Named(page, w.Session().Running() ? "中止" : "スタート");
        QVERIFY2(start && LayoutCheck::ShownWhole(start), qPrintable(state));
        const int near = start->mapTo(&w, QPoint(0, start->height())).y() + 3 * start->height();
        QList<QWidget*> shown = {Named(page, "今日 ", true)};
        for (const QString& name : actions.mid(1)) shown << Named(page, name);
        for (QWidget* c : shown) {
            QVERIFY2(c, qPrintable(state));
            const QString what = state + ": " + LayoutCheck::Describe(c);
            QVERIFY2(LayoutCheck::ShownWhole(c), qPrintable(what + " needs scrolling"));
            QVERIFY2(c->mapTo(&w, QPoint(0, c->height())).y() <= near, qPrintable(what + " is far from スタート"));
        }
    };

    // The results page first shows the pitch test's chart, as in the screenshots.
    checkPages("idle", {0, 1, 3, 4, 5});
    checkActions("idle");

    // During a run: its question asked.
    page->ListBox3->setCurrentRow(0);
    f.form->Learners().Set(TSettingKey::Feedback, true);
    QTest::mouseClick(page->Button3, Qt::LeftButton);
    f.ToQuestion();
    QVERIFY(w.Session().Running());
    checkPages("a run", {1});
    checkActions("a run");

    // Its summary.
    f.Finish();
    QVERIFY(page->Summary->isVisible());
    checkPages("the summary", {1});
    checkActions("the summary");

    // A pitch test's result: the per-class items and the whole table, which scroll.
    QTest::mouseClick(page->PitchTestButton, Qt::LeftButton);
    QVERIFY(w.Session().Running());
    f.Finish();
    QVERIFY(page->PitchGrid->isVisible());
    checkPages("the pitch result", {1});
    checkActions("the pitch result");

    // On the results page: the pitch test's history, then the chord run's table and chart.
    QTest::mouseClick(page->ResultsButton, Qt::LeftButton);
    QVERIFY(w.ResultsPage->PitchChart->isVisible());
    checkPages("the pitch test's history", {2});
    w.PageControl1->setCurrentIndex(2);
    QListView* runs = w.ResultsPage->ListBox2;
    runs->selectionModel()->select(runs->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    QVERIFY(w.ResultsPage->Chart->isVisible());
    QVERIFY(w.ResultsPage->StringGrid1->isVisible());
    checkPages("the chord run's table", {0, 1, 2, 3, 4, 5});
    runs->clearSelection();
    checkPages("no run selected", {2});

    // A long menu: its keys scroll within their panel.
    w.Stores().Menus().Add(LongMenu(30));
    page->ListBox3->setCurrentRow(page->ListBox3->count() - 1);
    QCOMPARE(page->Keys().size(), 30);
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
    page->ListBox3->setCurrentRow(page->ListBox3->count() - 1);
    QTest::mouseClick(page->Button3, Qt::LeftButton);
    f.Finish();
    QTest::mouseClick(page->ResultsButton, Qt::LeftButton);
    QApplication::processEvents();
    QListWidget* legend = w.ResultsPage->Chart->Legend;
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
    QVERIFY(!w.ResultsPage->Chart->View->chart()->series()[15]->isVisible());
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
    f.Keep("a/window", "1600,200,1000,700");
    QCOMPARE(f.Start().geometry(), onMonitor);
    QCOMPARE(f.form->screen()->geometry(), kMonitor);
    f.form.reset();

    // The monitor is gone (the place is off every screen now): on the laptop, at its size.
    f.Keep("a/window", "3400,200,1000,700");
    {
        TForm1& w = f.Start();
        QCOMPARE(w.size(), onMonitor.size());
        QVERIFY(kLaptop.contains(FrameOn(w)));
        f.form.reset();
    }

    // Left on the child's screen: the next start has the place that screen gives back.
    f.Keep("a/window", "140,90,900,620");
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
    screens.write(QString(R"({"screens": [%1, %2]})").arg(screen("laptop", kLaptop), screen("monitor", kMonitor)).toUtf8());
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
