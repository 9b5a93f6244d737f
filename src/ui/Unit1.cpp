#include "Unit1.h"

#include <QApplication>
#include <QDialog>
#include <atomic>
#include <cstdio>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QBoxLayout>
#include <QTimer>
#include <utility>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>

#include "AuthoringPages.h"
#include "ChildMode.h"
#include "ChildScreen.h"
#include "CommandLine.h"
#include "Controls.h"
#include "CourseGate.h"
#include "DataFolder.h"
#include "DesktopNotifier.h"
#include "DateTime.h"
#include "TodayCount.h"
#include "WeightedDraw.h"
#include "KeyButton.h"
#include "MTmain.h"
#include "PageControl.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "SyncWatcher.h"
#include "TestPage.h"
#include "IniConfig.h"
#include "QtClock.h"
#include "Translation.h"
#include "UiText.h"

namespace {

QString ProblemText(const TDataProblem& p) {
    const QString file = FromUtf8(p.Path);
    const QString cause = FromUtf8(p.Cause);
    // The settings' store words its own failure.
    if (p.File == TDataProblem::TFile::Settings) return cause;
    if (p.Action == TDataProblem::TAction::ExitSave || p.Action == TDataProblem::TAction::LeaveSave) {
        const QString what = p.File == TDataProblem::TFile::Menus
                                 ? QCoreApplication::translate("TForm1", "メニュー", "in a sentence")
                                 : QCoreApplication::translate("TForm1", "成績", "in a sentence");
        const QString when = p.Action == TDataProblem::TAction::ExitSave
                                 ? QCoreApplication::translate("TForm1", "終了時に")
                                 : QCoreApplication::translate("TForm1", "学習者を切り替える前に");
        QString text = p.Blocked ? QCoreApplication::translate(
                                       "TForm1", "%1のファイル「%2」は読み込めなかったため、上書きしていません。\n")
                                       .arg(what, file)
                                 : QCoreApplication::translate("TForm1", "%1%2を「%3」へ保存できませんでした。\n%4\n")
                                       .arg(when, what, file, cause);
        if (!p.RescuedTo.empty())
            text +=
                QCoreApplication::translate("TForm1", "%1は「%2」に保存しました。").arg(what, FromUtf8(p.RescuedTo));
        else
            text +=
                QCoreApplication::translate("TForm1", "%1を保存できる場所がありませんでした。\n%2").arg(what, cause);
        return text;
    }
    if (p.Action == TDataProblem::TAction::Save) {
        if (p.File == TDataProblem::TFile::Menus)
            return QCoreApplication::translate(
                       "TForm1",
                       "メニューを保存できませんでした。\n%"
                       "1\n\nメニューは残っています。次の変更か終了のときにもう一度保存します。")
                .arg(cause);
        return QCoreApplication::translate("TForm1",
                                           "成績を保存できませんでした。\n%"
                                           "1\n\n成績は残っています。次のテストの後か終了のときにもう一度保存します。")
            .arg(cause);
    }
    QString text = QCoreApplication::translate("TForm1", "「%1」を読み込めませんでした。\n%2\n\n").arg(file, cause);
    if (p.Kept) text += QCoreApplication::translate("TForm1", "読み込めた %1 件は使えます。\n").arg(*p.Kept);
    if (p.SetAsideAs.empty())
        text += QCoreApplication::translate(
            "TForm1", "このファイルの名前を変えられなかったため、上書きしないよう、このファイルへの保存を行いません。");
    else
        text += QCoreApplication::translate("TForm1", "元のファイルは「%1」として残してあります。")
                    .arg(FromUtf8(p.SetAsideAs));
    return text;
}

}  // namespace

TForm1::TForm1(TForm1Options options) : FOptions(std::move(options)), FReminders({}, 0) {
    const QString dataDir = FOptions.DataDir.isEmpty() ? FromUtf8(DataFolder()) : FOptions.DataDir;
    QDir().mkpath(dataDir);
    CanningMode = ParseCommandLine(FOptions.Arguments);
    AuthoringMode = AuthoringSwitch(FOptions.Arguments);

    // The objects below the window exist before any page, so no handler can
    // meet one missing, whatever FormCreate gets through.
    FClock = FOptions.Clock ? FOptions.Clock : std::make_shared<TQtClock>();
    TLearnerSessionOptions learner;
    learner.DataFolder = ToUtf8(dataDir);
    learner.Profile = ToUtf8(FOptions.Profile);
    learner.OpenConfig = [](const std::string& path) { return std::make_unique<TIniConfigStore>(FromUtf8(path)); };
    // The loading and writer threads report here, on the window's thread.
    learner.Post = [this](std::function<void()> job) {
        QMetaObject::invokeMethod(
            this, [this, job = std::move(job)] { RunGuarded(job); }, Qt::QueuedConnection);
    };
    learner.LocalNow = [clock = FClock] { return clock->LocalNow(); };
    learner.BeforeRecordsLoad = FOptions.BeforeRecordsLoad;
    learner.SetAside = FOptions.SetAside;
    learner.HoldFirstRecordsLoad = true;
    FLearners = std::make_unique<TLearnerSession>(std::move(learner));
    // Before any widget, so that every text is made in the learner's language.
    UseLanguage(ChooseLanguage(FLearners->LanguageSetting(),
                               FOptions.Environment ? FOptions.Environment : TEnvironment(SystemEnvironment)));
    auto ports = FOptions.Ports ? std::move(FOptions.Ports) : DefaultPortService();
    FDevice = std::make_unique<TMidiDevice>(16, std::move(ports), FClock->MidiClock());
    FPlayer = std::make_unique<TChordPlayer>(*FDevice);
    FOutputCheck = FClock->MakeTimer([this] { CheckOutput(); });
    FReminderTimer = FClock->MakeTimer([this] { RunGuarded([this] { CheckReminders(); }); });
    FDayTimer = FClock->MakeTimer([this] { RunGuarded([this] { DayChange(); }); });
    FContext = {FLearners.get(),
                FDevice.get(),
                FPlayer.get(),
                &FLearners->Run(),
                FClock.get(),
                [this](const std::function<void()>& h) { RunGuarded(h); },
                [this](const QString& t) { ShowErrorBox(t); },
                [this] { SoundBeep(); },
                [this](const QString& q) { return AskYesNo(q); }};

    // The program's font, its dialogs' too. Only now: the work above needs
    // no font, so the font configuration's reading (begun by main) overlaps it.
    QApplication::setFont(UiFont(11));
    // The window's own too: it reaches the widgets that the platform gives a
    // font of their class, which the application's font does not.
    setFont(UiFont(11));
    FScreens = new QStackedWidget(this);
    PageControl1 = new TPageControl(FScreens);
    FScreens->addWidget(PageControl1);
    setCentralWidget(FScreens);
    // Only the first page is made before the window shows; the others (and
    // the results page's chart) follow right after the first paint.
    SettingsPage = new TSettingsPage(FContext);
    TabSheet1 = SettingsPage;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    TabSheet4 = new QWidget;
    TabSheet5 = new QWidget;
    TabSheet6 = new QWidget;
    const QString captions[] = {tr("設定"),           tr("テスト"),       tr("成績"),
                                tr("メニューの作成"), tr("メニュー補助"), tr("メニュー補助2")};
    QWidget* sheets[] = {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6};
    for (int i = 0; i < 6; ++i) PageControl1->addTab(sheets[i], captions[i]);
    if (!AuthoringMode)
        for (int i = 3; i < 6; ++i) PageControl1->HideTab(i);
    PageControl1->setCurrentIndex(0);
    PageControl1->OnChanging = [this] {
        bool allow = true;
        PageControl1Changing(PageControl1, allow);
        return allow;
    };
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        FinishStartUp();
        // Showing the test page takes the synthesizer's output ahead, so the
        // first chord is not late.
        if (PageControl1->currentWidget() == TabSheet2) FDevice->PrepareOutput();
        CheckOutput();
    });
    connect(SettingsPage, &TSettingsPage::PortChange, this, [this] { CheckOutput(); });

    auto ask = [this](const QString& title, const QString& text) {
        bool ok = false;
        const QString name = QInputDialog::getText(this, title, text, QLineEdit::Normal, QString(), &ok);
        return ok ? name : QString();
    };
    connect(SettingsPage->SwitchLearnerButton, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { SwitchLearner(SettingsPage->SelectedLearner()); }); });
    connect(SettingsPage->LearnerList, &QListWidget::itemDoubleClicked, this,
            [this] { RunGuarded([this] { SwitchLearner(SettingsPage->SelectedLearner()); }); });
    connect(SettingsPage->AddLearnerButton, &QPushButton::clicked, this, [this, ask] {
        const QString name = ask(tr("学習者の追加"), tr("新しい学習者の名前:"));
        if (!name.isEmpty()) RunGuarded([this, name] { AddLearner(name); });
    });
    connect(SettingsPage->RenameLearnerButton, &QPushButton::clicked, this, [this, ask] {
        const QString old = SettingsPage->SelectedLearner();
        if (old.isEmpty()) return;
        const QString name = ask(tr("名前を変える"), tr("「%1」の新しい名前:").arg(old));
        if (!name.isEmpty()) RunGuarded([this, old, name] { RenameLearner(old, name); });
    });
    connect(SettingsPage->RemoveLearnerButton, &QPushButton::clicked, this, [this] {
        const QString name = SettingsPage->SelectedLearner();
        if (!name.isEmpty()) RunGuarded([this, name] { RemoveLearner(name); });
    });

    FLearners->OnProblem = [this](const TDataProblem& p) { ShowProblem(p); };
    FLearners->OnMenusChange = [this](void* sender) { MenusChange(sender); };
    FLearners->OnRecordsChange = [this](void* sender) {
        if (ResultsPage) ResultsPage->ManagerChange(sender);
        if (TestPage) TestPage->RecordsChange();
        ShowToday();
        if (FReminderWaitsForRecords) CheckReminders();
    };
    FLearners->OnLearnerOpened = [this] { LearnerOpened(); };
    FLearners->OnSettingChange = [this](TSettingKey key) { SettingChange(key); };

    installEventFilter(this);
    resize(695, 702);
    RunGuarded([this] { FormCreate(this); });
    // A learner who starts on the child's screen must never see the settings
    // page: the window is made whole before it shows, the child's screen first.
    if (FStarted && FLearners->Settings().Bool(TSettingKey::Child)) FinishStartUp();
}

QString TForm1::Learner() const { return FromUtf8(FLearners->Learner()); }

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    // The rest of the start-up follows the first paint; a window shown
    // minimized (started at login) paints nothing until raised, so there it
    // follows the show.
    const bool shown = e->type() == QEvent::Paint || (e->type() == QEvent::Show && isMinimized());
    if (watched == this && shown && !FFinished)
        QTimer::singleShot(0, this, [this] {
            // What the first page still lacks is painted first: making the
            // other pages and opening the output take far longer.
            if (!FFirstPageFull) {
                FillFirstPage();
                SettingsPage->repaint();
            }
            QTimer::singleShot(0, this, [this] { FinishStartUp(); });
        });
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::FillFirstPage() {
    if (FFirstPageFull || FDestroying) return;
    FFirstPageFull = true;
    SettingsPage->FillGuide();
    LearnerOpened();
}

void TForm1::FinishStartUp() {
    if (FFinished || FDestroying) return;
    FillFirstPage();
    FFinished = true;
    removeEventFilter(this);
    // Read only now, so that the reading takes nothing from the first paint.
    FLearners->StartRecordsLoad();
    auto fill = [](QWidget* sheet, QWidget* page) {
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
    };
    TestPage = new TTestPage(FContext, CanningMode);
    ResultsPage = new TResultsPage(FContext);
    fill(TabSheet2, TestPage);
    fill(TabSheet3, ResultsPage);
    AuthoringPages = new TAuthoringPages(FContext, TabSheet4, TabSheet5, TabSheet6);
    connect(TestPage, &TTestPage::ShowResultsRequested, this, [this] { ShowNewestRun(); });
    connect(TestPage, &TTestPage::Played, this, [this] { FOutputCheck->Start(500); });
    ChildScreen = new TChildScreen(FContext);
    FScreens->addWidget(ChildScreen);
    connect(TestPage, &TTestPage::ChildModeRequested, this, [this] { RunGuarded([this] { ShowChildScreen(); }); });
    connect(ChildScreen, &TChildScreen::LeaveRequested, this, [this] { LeaveChildScreen(); });
    connect(ChildScreen, &TChildScreen::Played, this, [this] { FOutputCheck->Start(500); });
    SyncWatcher = new TSyncWatcher(FContext, ResultsPage, SettingsPage, this);
    RunGuarded([this] {
        LearnerOpened();
        for (const TSettingDef& d : SettingsTable()) TestPage->SettingChange(d.Key);
        if (FLearners->Settings().Bool(TSettingKey::Child)) ShowChildScreen();
    });
    // The ports are looked for, and the output opened (with its start-up
    // chord), once the window shows.
    SettingsPage->ShowPorts();
    SettingsPage->SelectRemembered();
    RunGuarded([this] { SettingsPage->Button1Click(nullptr); });
    // The desktop's bus and tray are asked only now: both wait for answers.
    MakeNotifier();
    MakeTray();
}

TForm1::~TForm1() {
    RunGuarded([this] { FormDestroy(this); });
    // Tear the controls down while the objects still exist, and let no handler
    // run on a half-destroyed window.
    FDestroying = true;
    delete SyncWatcher;
    SyncWatcher = nullptr;
    delete ChildScreen;
    ChildScreen = nullptr;
    delete PageControl1;
    PageControl1 = nullptr;
}

void TForm1::RunGuarded(const std::function<void()>& handler) {
    if (FDestroying) return;
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorBox(FromModel(e));
    }
}

namespace {
std::atomic<bool> ExitBySignal{false};
}  // namespace

void TForm1::RequestExitBySignal() {
    ExitBySignal = true;
    // A box's own event loop would keep the program up until someone answers it.
    for (int i = 0; i < 16; ++i) {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) break;
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
    }
}

bool TForm1::ExitRequested() { return ExitBySignal; }

void TForm1::ShowErrorBox(const QString& text) {
    if (FOptions.ShowError)
        FOptions.ShowError(text);
    else if (ExitBySignal)
        std::fprintf(stderr, "sorvenna: %s\n", qPrintable(text));
    else
        QMessageBox::critical(isVisible() ? this : nullptr, "Sorvenna", text);
}

void TForm1::SoundBeep() {
    if (FOptions.Beep)
        FOptions.Beep();
    else
        QApplication::beep();
}

bool TForm1::AskYesNo(const QString& question) {
    if (FOptions.Confirm) return FOptions.Confirm(question);
    if (ExitBySignal) return false;
    return QMessageBox::question(this, "Sorvenna", question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void TForm1::ShowProblem(const TDataProblem& p) { ShowErrorBox(ProblemText(p)); }

void TForm1::FormCreate(QObject*) {
    setWindowTitle("Sorvenna");
    QGuiApplication::setApplicationDisplayName("Sorvenna");
    if (FOptions.Seed)
        MtSeed(*FOptions.Seed);
    else
        MtRandomize();

    for (const TStartNote& note : FLearners->StartNotes()) {
        if (note.Kind == TStartNote::TKind::LearnersUnreadable)
            ShowErrorBox(
                tr("学習者の一覧を読めませんでした。最初の学習者のデータで始めます。\n%1").arg(FromUtf8(note.Detail)));
        else
            ShowErrorBox(tr("学習者「%1」はいません。「%2」で始めます。").arg(FromUtf8(note.Detail), Learner()));
    }
    FLearners->Open();
    SettingsPage->Edit1->setText(QString::number(FLearners->Settings().Int(TSettingKey::Program)));
    ArmDayChange();
    FStarted = true;
}

void TForm1::LearnerOpened() {
    setWindowTitle(FromUtf8(FLearners->Title()));
    // Before the first paint only the title: the learner list's bold line
    // needs a font face of its own, and FillFirstPage shows the list.
    if (!FFirstPageFull) return;
    SettingsPage->ShowLearners(FLearners->Learners(), FLearners->Learner(), FLearners->Profiles() != nullptr);
    if (!TestPage) return;
    TDataStores& stores = FLearners->Stores();
    if (stores.RecordsLoading())
        ResultsPage->ShowLoading();
    else
        ResultsPage->ManagerChange(nullptr);
    // A first menu that cannot be drawn (a negative count from an old file)
    // must not stop start-up: the keys stay empty until a menu is chosen.
    RunGuarded([this, &stores] { FLearners->Run().Choose(stores.Menus().Menus(0)); });
    MenusChange(nullptr);
    TestPage->MakeKies();
    TestPage->RecordsChange();
    if (SyncWatcher) SyncWatcher->LearnerOpened();
}

void TForm1::SettingChange(TSettingKey key) {
    SettingsPage->ShowSetting(key);
    if (TestPage) TestPage->SettingChange(key);
    if (ChildScreen) ChildScreen->SettingChange(key);
    if (key == TSettingKey::Reminders) {
        // Times already reached today are not reminded today, as at the start.
        const auto times = ParseReminderTimes(FLearners->Settings().Text(key));
        FReminders.SetTimes(times.value_or(std::vector<int32_t>{}), FClock->LocalNow());
        ArmReminder();
    }
    if (key == TSettingKey::DailyGoal) {
        if (ResultsPage) ResultsPage->ShowCalendar();
        ShowToday();
    }
}

namespace {

// Milliseconds from now until `at`, at least 1: the dates are read to the
// millisecond, and a timer that fires a moment early finds nothing due and
// is armed again, never in a loop without delay.
int MsUntil(TDateTime now, TDateTime at) {
    const double ms = std::round((at - now) * 86'400'000.0);
    return static_cast<int>(std::clamp(ms, 1.0, 2.0 * 86'400'000.0));
}

}  // namespace

void TForm1::ArmReminder() {
    const TDateTime now = FClock->LocalNow();
    if (const auto next = FReminders.NextCheck(now))
        FReminderTimer->Start(MsUntil(now, *next));
    else
        FReminderTimer->Stop();
}

void TForm1::CheckReminders() {
    TDataStores& stores = FLearners->Stores();
    // A run finished earlier today may still be on its way from the disk.
    FReminderWaitsForRecords = stores.RecordsLoading();
    if (FReminderWaitsForRecords) return;
    const TRecordManager& records = stores.Records();
    std::optional<TDateTime> lastRun;
    for (int32_t i = 0; i < records.Count(); ++i)
        if (IsCalendarDate(records.Dates(i)) && (!lastRun || records.Dates(i) > *lastRun)) lastRun = records.Dates(i);
    const TDateTime now = FClock->LocalNow();
    if (const auto due = FReminders.Due(now, lastRun)) {
        FReminders.MarkSent(now, *due);
        const TTodayCount today = TodayCount(records, now);
        MakeNotifier();
        FNotifier->Notify(
            kReminderAppName, UiTx("Reminders", kReminderSummary),
            FromUtf8(ReminderBody(FLearners->Learner(), today.Runs, FLearners->Settings().Int(TSettingKey::DailyGoal))),
            "practice", UiTx("Reminders", kReminderAction));
    }
    ArmReminder();
}

void TForm1::BringToPractice() {
    FinishStartUp();
    showNormal();
    raise();
    activateWindow();
    // A run going is on the test page already; the change is refused only then.
    if (!Session().Running()) PageControl1->setCurrentWidget(TabSheet2);
}

void TForm1::MakeNotifier() {
    if (FNotifier) return;
    // Connecting to the session bus waits for it: after the first paint.
    FNotifier = new TDesktopNotifier(this);
    connect(FNotifier, &TDesktopNotifier::ActionInvoked, this, [this] { BringToPractice(); });
    connect(FNotifier, &TDesktopNotifier::Unavailable, this, [this] {
        if (FOptions.Alert)
            FOptions.Alert();
        else
            QApplication::alert(this);
    });
}

void TForm1::MakeTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    // The installed icon; a stock one where the theme has none (a build run in place).
    FTray = new QSystemTrayIcon(QIcon::fromTheme("sorvenna", style()->standardIcon(QStyle::SP_MediaVolume)), this);
    auto* menu = new QMenu(this);
    menu->addAction(tr("開く"), this, [this] { BringToPractice(); });
    menu->addAction(tr("終了"), this, [this] { close(); });
    FTray->setContextMenu(menu);
    connect(FTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) BringToPractice();
    });
    ShowToday();
    FTray->show();
}

void TForm1::ShowToday() {
    if (!FTray) return;
    TDataStores& stores = FLearners->Stores();
    const TTodayCount today =
        stores.RecordsLoading() ? TTodayCount{} : TodayCount(stores.Records(), FClock->LocalNow());
    FTray->setToolTip("Sorvenna\n" + FromUtf8(ReminderBody(FLearners->Learner(), today.Runs,
                                                           FLearners->Settings().Int(TSettingKey::DailyGoal))));
}

void TForm1::ArmDayChange() {
    const TDateTime now = FClock->LocalNow();
    FDayTimer->Start(MsUntil(now, static_cast<TDateTime>(LocalDay(now) + 1)));
}

void TForm1::DayChange() {
    if (ResultsPage) ResultsPage->ShowCalendar();
    if (TestPage) TestPage->RecordsChange();
    ShowToday();
    ArmDayChange();
}

bool TForm1::ChildScreenShown() const { return ChildScreen && FScreens->currentWidget() == ChildScreen; }

void TForm1::ShowChildScreen() {
    FinishStartUp();
    // The test page's own run stays the test page's.
    if (Session().Running()) return;
    ChildScreen->ShowMenu(ChildMenuIndex(Stores().Menus(), SelectedRow(TestPage->ListBox3)));
    if (!ChildScreenShown()) {
        FMaximisedBeforeChild = isMaximized();
        FGeometryBeforeChild = geometry();
    }
    // The pages' minimum must not hold the window above a small screen's size.
    PageControl1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FScreens->setCurrentWidget(ChildScreen);
    // Without a window manager (a kiosk, a bare X session) nobody maximises
    // the window: it takes the screen itself.
    if (const QScreen* shown = screen()) setGeometry(shown->availableGeometry());
    // Not yet shown (a start on this screen): the show to come maximises it.
    if (isVisible())
        showMaximized();
    else
        setWindowState(windowState() | Qt::WindowMaximized);
    FDevice->PrepareOutput();
    ChildScreen->setFocus();
}

void TForm1::LeaveChildScreen() {
    if (!ChildScreenShown()) return;
    PageControl1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The test page goes on with the menu the child was asked, its keys and list agreeing.
    if (const int32_t menu = ChildScreen->MenuIndex(); menu >= 0 && menu < TestPage->ListBox3->count())
        TestPage->ListBox3->setCurrentRow(menu, QItemSelectionModel::ClearAndSelect);
    FScreens->setCurrentWidget(PageControl1);
    if (!FMaximisedBeforeChild) {
        showNormal();
        setGeometry(FGeometryBeforeChild);
    }
    CheckOutput();
}

bool TForm1::ShowChange(const TLearnerChange& change) {
    using O = TLearnerChange::TOutcome;
    switch (change.Outcome) {
        case O::Done: return true;
        case O::Unchanged:
        case O::NoLearners: return false;
        case O::RunGoing:
            ShowErrorBox(
                tr("テスト中は学習者を切り替えられません。「中止」で止めるか、終わってから切り替えてください。"));
            return false;
        case O::FirstLearner:
            ShowErrorBox(tr("最初の学習者は削除できません。名前を変えることはできます。"));
            return false;
        case O::Refused: ShowErrorBox(FromUtf8(change.Message)); return false;
    }
    return false;
}

bool TForm1::SwitchLearner(const QString& name) {
    if (!Profiles()) return false;
    if (const auto i = Profiles()->Find(ToUtf8(name)); i && Profiles()->Names()[*i] == FLearners->Learner())
        return true;
    if (!ShowChange(FLearners->Switch(ToUtf8(name)))) return false;
    if (FLearners->Settings().Bool(TSettingKey::Child)) ShowChildScreen();
    return true;
}

bool TForm1::AddLearner(const QString& name) {
    if (!ShowChange(FLearners->Add(ToUtf8(name)))) return false;
    LearnerOpened();
    return true;
}

bool TForm1::RenameLearner(const QString& name, const QString& newName) {
    const TLearnerChange change = FLearners->Rename(ToUtf8(name), ToUtf8(newName));
    if (change.Outcome == TLearnerChange::TOutcome::RunGoing) {
        ShowErrorBox(tr("テスト中はこの学習者の名前を変えられません。"));
        return false;
    }
    const bool done = ShowChange(change);
    LearnerOpened();
    return done;
}

bool TForm1::RemoveLearner(const QString& name) {
    if (!Profiles() || !Profiles()->Find(ToUtf8(name))) return false;
    if (*Profiles()->Find(ToUtf8(name)) == 0) return ShowChange({TLearnerChange::TOutcome::FirstLearner});
    if (!AskYesNo(
            tr("学習者「%1」を一覧から外しますか？\n記録は消さずに、別の名前のフォルダーに移して残します。").arg(name)))
        return false;
    const TLearnerChange change = FLearners->Remove(ToUtf8(name));
    if (!ShowChange(change)) return false;
    if (!change.SetAsideAs.empty())
        ShowNotice(tr("「%1」の記録は「%2」に残してあります。").arg(name, FromUtf8(change.SetAsideAs)));
    LearnerOpened();
    return true;
}

void TForm1::ShowNewestRun() {
    FinishStartUp();
    PageControl1->setCurrentWidget(TabSheet3);
    ResultsPage->SelectNewestRun();
}

void TForm1::CheckOutput() {
    if (!TestPage) return;
    if (!FDevice->IsOpen()) {
        TestPage->ShowOutputState(
            tr("音の出力先が開いていません。設定ページで出力先を選んで「変更」を押してください。"));
        return;
    }
    // The output's own text says that the next note tries again.
    const QString problem = FromUtf8(FDevice->OutputProblem());
    TestPage->ShowOutputState(problem);
    // The settings page's line says why a port would not open; an output
    // that failed later is said there too, and cleared when it is back.
    if (!problem.isEmpty())
        SettingsPage->PortStatus->setText(problem);
    else if (FOutputProblemShown)
        SettingsPage->PortStatus->clear();
    FOutputProblemShown = !problem.isEmpty();
}

void TForm1::ShowNotice(const QString& text) { SettingsPage->LearnerStatus->setText(text); }

void TForm1::FormDestroy(QObject*) { FLearners->Close(); }

void TForm1::MenusChange(void*) {
    if (TestPage) TestPage->MenusChange();
    if (AuthoringPages) AuthoringPages->MenusChange();
}

void TForm1::PageControl1Changing(QObject*, bool& AllowChange) {
    AllowChange = !Session().Running();
    if (!AllowChange)
        TestPage->ShowNotice(tr("テスト中はほかのページに移れません。「中止」で止めてから移ってください。"));
}

bool TForm1::SaveChildScreenshots(const QString& folder) {
    bool ok = true;
    const QSize pages = size();
    // The child's screen at the size of a small tablet (or what the screen has).
    ShowChildScreen();
    setWindowState(Qt::WindowNoState);
    resize(QSize(1024, 600).boundedTo(screen()->availableGeometry().size()));
    // Lets the window's clock run for ms, so the praise and the pulse are caught midway.
    auto wait = [this](int64_t ms) {
        const int64_t until = FClock->NowMs() + ms;
        do QApplication::processEvents(QEventLoop::AllEvents, 10);
        while (FClock->NowMs() < until);
    };
    auto shoot = [&](const QString& name) {
        QApplication::processEvents();
        ok = grab().save(QDir(folder).filePath(name + ".png")) && ok;
    };
    auto toQuestion = [this] {
        while (Session().TickInterval()) ChildScreen->TimerTick();
    };
    auto correct = [this] { return Session().Trainer().GetCorrectAnswerIndex(); };
    shoot("child");
    ChildScreen->StartClick();
    toQuestion();
    shoot("child-run");
    ChildScreen->Choose(correct());
    wait(TChildScreen::kPraiseMs / 2);
    shoot("child-right");
    toQuestion();
    const int32_t answers = std::max(1, static_cast<int32_t>(ChildScreen->Flags().size()));
    ChildScreen->Choose((correct() + 1) % answers);
    wait(TRunSession::kWrongAnswerPauseMs / 4);
    shoot("child-wrong");
    for (int q = 0; Session().Running(); ++q) {
        toQuestion();
        ChildScreen->Choose(q % 5 == 0 ? (correct() + 1) % answers : correct());
    }
    shoot("child-end");
    LeaveChildScreen();
    resize(pages);
    return ok;
}

bool TForm1::SaveScreenshots(const QString& folder) {
    FinishStartUp();
    if (!QDir().mkpath(folder)) return false;
    bool ok = true;
    auto shoot = [&](int page, const QString& name) {
        PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        ok = grab().save(QDir(folder).filePath(name + ".png")) && ok;
    };
    shoot(0, "settings");
    shoot(1, "test");
    // A run: its first question, the marks of a right and of a wrong
    // answer, and the summary at its end.
    PageControl1->setCurrentIndex(1);
    if (TestPage->ListBox3->count() > 0) {
        TestPage->ListBox3->setCurrentRow(0);
        TRunSession& session = FLearners->Run();
        const bool feedback = session.Feedback();
        session.SetFeedback(true);
        TestPage->Button3Click(nullptr);
        auto toQuestion = [this] {
            while (Session().TickInterval()) TestPage->Timer1Timer(nullptr);
        };
        auto press = [this](int32_t answer) {
            for (TKeyButton* key : TestPage->Keys())
                if (key->Tag == answer) TestPage->KeyClick(key);
        };
        toQuestion();
        shoot(1, "test-run");
        press(Session().Trainer().GetCorrectAnswerIndex());
        shoot(1, "test-feedback-right");
        toQuestion();
        const TTrainingMenu* menu = Session().Trainer().Menu();
        press((Session().Trainer().GetCorrectAnswerIndex() + 1) % std::max(1, menu->NumAnswers()));
        shoot(1, "test-feedback-wrong");
        for (int q = 0; Session().Running(); ++q) {
            toQuestion();
            const int32_t c = Session().Trainer().GetCorrectAnswerIndex();
            press(q % 4 == 0 ? (c + 1) % std::max(1, menu->NumAnswers()) : c);
        }
        shoot(1, "test-summary");
        session.SetFeedback(feedback);
        TestPage->CourseButtonClick(nullptr);
        shoot(1, "test-course");
        // The single-tone pitch test: a tone asked, then the result (a third of the names a semitone off).
        TestPage->PitchTestButtonClick(nullptr);
        toQuestion();
        shoot(1, "pitch-test");
        for (int q = 0; Session().Running(); ++q) {
            toQuestion();
            const int32_t c = Session().Trainer().GetCorrectAnswerIndex();
            press(q % 3 == 0 ? (c + 1) % 12 : c);
        }
        shoot(1, "pitch-result");
        PageControl1->setCurrentIndex(2);
        ResultsPage->SelectNewestRun();
        shoot(2, "results-pitch");
        TestPage->ListBox3->setCurrentRow(0);
    }
    shoot(2, "results");
    if (const int lines = ResultsPage->ListBox2->model()->rowCount(); lines > 0) {
        // The oldest run selected: its table, and the chart of its menu.
        const QModelIndex oldest = ResultsPage->ListBox2->model()->index(lines - 1, 0);
        ResultsPage->ListBox2->selectionModel()->select(oldest, QItemSelectionModel::ClearAndSelect);
        ResultsPage->UpdateRecords();
        shoot(2, "results-selected");
    }
    if (AuthoringMode) {
        shoot(3, "menu-editor");
        shoot(4, "menu-helper");
        shoot(5, "menu-helper2");
    }
    if (TestPage->ListBox3->count() > 0) ok = SaveChildScreenshots(folder) && ok;
    PageControl1->setCurrentIndex(0);
    return ok;
}
