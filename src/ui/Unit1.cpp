#include "Unit1.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <utility>

#include "AuthoringPages.h"
#include "ChildMode.h"
#include "ChildScreen.h"
#include "CommandLine.h"
#include "Controls.h"
#include "DataFolder.h"
#include "DataProblemText.h"
#include "IniConfig.h"
#include "MTmain.h"
#include "PageControl.h"
#include "PracticeDayKeeper.h"
#include "QtClock.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "SyncWatcher.h"
#include "TestPage.h"
#include "Translation.h"
#include "UiText.h"
#include "WindowPlacement.h"

TForm1::TForm1(TForm1Options options) : FOptions(std::move(options)) {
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
    FOutput = std::make_unique<TOutputCheck>(*FDevice, *FClock);
    FAnswers = std::make_unique<TAnswerPath>(FLearners->Run());
    FDay = new TPracticeDayKeeper(*FLearners, *FClock, this,
                                  {FOptions.Alert, [this](const std::function<void()>& h) { RunGuarded(h); }});
    connect(FDay, &TPracticeDayKeeper::PracticeRequested, this, [this] { BringToPractice(); });
    connect(FDay, &TPracticeDayKeeper::QuitRequested, this, [this] { close(); });
    FContext = {FLearners.get(),
                FDevice.get(),
                FPlayer.get(),
                &FLearners->Run(),
                FClock.get(),
                FAnswers.get(),
                FOutput.get(),
                FDay,
                [this](const std::function<void()>& h) { RunGuarded(h); },
                [this](const QString& t) { ShowErrorBox(t); },
                [this] { SoundBeep(); },
                [this](const QString& q) { return AskYesNo(q); }};
    FListening += FLearners->OnProblem.Subscribe([this](const TDataProblem& p) { ShowProblem(p); });
    FListening += FLearners->OnLearnerOpened.Subscribe([this] { setWindowTitle(FromUtf8(FLearners->Title())); });
    // A second learner joining from another computer puts the name in the title.
    FListening += FLearners->OnSyncNews.Subscribe([this](const TSyncNews& news) {
        if (!news.Learners.empty()) setWindowTitle(FromUtf8(FLearners->Title()));
    });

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
        FOutput->Check();
    });
    connect(SettingsPage, &TSettingsPage::LearnerSwitched, this, [this] {
        if (FLearners->Settings().Bool(TSettingKey::Child)) RunGuarded([this] { ShowChildScreen(); });
    });

    installEventFilter(this);
    // Where it was left on this computer, or to fit the screen.
    OpenWindowAt(*this, FLearners->Settings().Text(TSettingKey::Window));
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
    SettingsPage->Fill();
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
    FAnswers->SetFace(TestPage);
    connect(TestPage, &TTestPage::ShowResultsRequested, this, [this] { ShowNewestRun(); });
    ChildScreen = new TChildScreen(FContext);
    FScreens->addWidget(ChildScreen);
    connect(TestPage, &TTestPage::ChildModeRequested, this, [this] { RunGuarded([this] { ShowChildScreen(); }); });
    connect(ChildScreen, &TChildScreen::LeaveRequested, this, [this] { LeaveChildScreen(); });
    // After the pages: what it finds at once is news they show.
    SyncWatcher = new TSyncWatcher(FContext, this);
    if (FLearners->Settings().Bool(TSettingKey::Child)) RunGuarded([this] { ShowChildScreen(); });
    // The ports are looked for, and the output opened (with its start-up
    // chord), once the window shows.
    SettingsPage->ShowPorts();
    SettingsPage->SelectRemembered();
    RunGuarded([this] { SettingsPage->Button1Click(nullptr); });
    FDay->ConnectDesktop();
}

TForm1::~TForm1() {
    RunGuarded([this] { FormDestroy(this); });
    // Tear the controls down while the objects still exist, and let no handler
    // run on a half-destroyed window.
    FDestroying = true;
    FAnswers->SetFace(nullptr);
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
    FStarted = true;
}

void TForm1::BringToPractice() {
    FinishStartUp();
    // Out of the taskbar, maximised again if it was.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // A run going is on the test page already; the change is refused only then.
    if (!Session().Running()) PageControl1->setCurrentWidget(TabSheet2);
}

bool TForm1::ChildScreenShown() const { return ChildScreen && FScreens->currentWidget() == ChildScreen; }

void TForm1::ShowChildScreen() {
    FinishStartUp();
    // The test page's own run stays the test page's.
    if (Session().Running()) return;
    ChildScreen->ShowMenu(ChildMenuIndex(Stores().Menus(), TestPage->SelectedMenu()));
    if (!ChildScreenShown()) {
        FMaximisedBeforeChild = isMaximized();
        FGeometryBeforeChild = geometry();
    }
    // The pages' minimum must not hold the window above a small screen's size.
    PageControl1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FScreens->setCurrentWidget(ChildScreen);
    FAnswers->SetFace(ChildScreen);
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
    TestPage->SelectMenu(ChildScreen->MenuIndex());
    FScreens->setCurrentWidget(PageControl1);
    FAnswers->SetFace(TestPage);
    if (!FMaximisedBeforeChild) {
        showNormal();
        setGeometry(FGeometryBeforeChild);
    }
    FOutput->Check();
}

void TForm1::ShowNewestRun() {
    FinishStartUp();
    PageControl1->setCurrentWidget(TabSheet3);
    ResultsPage->SelectNewestRun();
}

void TForm1::FormDestroy(QObject*) {
    // The window's place for the next start (a window never shown has none);
    // on the child's screen, the place that screen gives back.
    if (testAttribute(Qt::WA_WState_Created)) {
        const std::string place = ChildScreenShown() ? WindowPlaceOf(FGeometryBeforeChild, FMaximisedBeforeChild)
                                                     : WindowPlaceOf(*this);
        try {
            FLearners->Set(TSettingKey::Window, place);
        } catch (const std::exception&) {
            // Close below writes config.ini once more and says what failed.
        }
    }
    FLearners->Close();
}

void TForm1::PageControl1Changing(QObject*, bool& AllowChange) {
    AllowChange = !Session().Running();
    if (!AllowChange)
        TestPage->ShowNotice(tr("テスト中はほかのページに移れません。「中止」で止めてから移ってください。"));
}
