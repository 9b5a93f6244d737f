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
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <utility>
#include <QSpinBox>
#include <algorithm>

#include "AuthoringPages.h"
#include "CommandLine.h"
#include "Controls.h"
#include "CourseGate.h"
#include "DataFolder.h"
#include "DateTime.h"
#include "TodayCount.h"
#include "WeightedDraw.h"
#include "KeyButton.h"
#include "MTmain.h"
#include "PageControl.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "UiText.h"

namespace {

QString ProblemText(const TDataProblem& p) {
    const QString file = FromUtf8(p.Path);
    const QString cause = FromUtf8(p.Cause);
    if (p.Action == TDataProblem::TAction::ExitSave) {
        const QString what = p.File == TDataProblem::TFile::Menus ? "メニュー" : "成績";
        QString text = p.Blocked
                           ? QString("%1のファイル「%2」は読み込めなかったため、上書きしていません。\n").arg(what, file)
                           : QString("終了時に%1を「%2」へ保存できませんでした。\n%3\n").arg(what, file, cause);
        if (!p.RescuedTo.empty())
            text += QString("%1は「%2」に保存しました。").arg(what, FromUtf8(p.RescuedTo));
        else
            text += QString("%1を保存できる場所がありませんでした。\n%2").arg(what, cause);
        return text;
    }
    if (p.Action == TDataProblem::TAction::Save) {
        if (p.File == TDataProblem::TFile::Menus)
            return QString(
                       "メニューを保存できませんでした。\n%"
                       "1\n\nメニューは残っています。次の変更か終了のときにもう一度保存します。")
                .arg(cause);
        return QString(
                   "成績を保存できませんでした。\n%"
                   "1\n\n成績は残っています。次のテストの後か終了のときにもう一度保存します。")
            .arg(cause);
    }
    QString text = QString("「%1」を読み込めませんでした。\n%2\n\n").arg(file, cause);
    if (p.Kept) text += QString("読み込めた %1 件は使えます。\n").arg(*p.Kept);
    if (p.SetAsideAs.empty())
        text += "このファイルの名前を変えられなかったため、上書きしないよう、このファイルへの保存を行いません。";
    else
        text += QString("元のファイルは「%1」として残してあります。").arg(FromUtf8(p.SetAsideAs));
    return text;
}

}  // namespace

TForm1::TForm1(TForm1Options options) : FOptions(std::move(options)) {
    const QString dataDir = FOptions.DataDir.isEmpty() ? FromUtf8(DataFolder()) : FOptions.DataDir;
    QDir().mkpath(dataDir);
    CanningMode = ParseCommandLine(FOptions.Arguments);
    AuthoringMode = AuthoringSwitch(FOptions.Arguments);

    // The objects below the window exist before any page, so no handler can
    // meet one missing, whatever FormCreate gets through.
    FDataDir = dataDir;
    try {
        FProfiles = std::make_unique<TProfiles>(ToUtf8(dataDir));
        FLearner = FromUtf8(FProfiles->Names().front());
    } catch (const std::exception& e) {
        // A damaged list of learners must not keep the first learner from
        // training: the data folder's own files are theirs.
        FStartupErrors
            << QString("学習者の一覧を読めませんでした。最初の学習者のデータで始めます。\n%1").arg(FromModel(e));
        FLearner = QString::fromUtf8(kFirstLearnerName);
    }
    if (!FOptions.Profile.isEmpty() && FProfiles) {
        if (const auto i = FProfiles->Find(ToUtf8(FOptions.Profile)))
            FLearner = FromUtf8(FProfiles->Names()[*i]);
        else
            FStartupErrors << QString("学習者「%1」はいません。「%2」で始めます。").arg(FOptions.Profile, FLearner);
    }
    FStores = std::make_unique<TDataStores>(StoresOptions());
    FDevice = std::make_unique<TMidiDevice>(16, FOptions.Ports ? std::move(FOptions.Ports) : DefaultPortService());
    FPlayer = std::make_unique<TChordPlayer>(*FDevice);
    FSession = std::make_unique<TRunSession>();
    FContext = {FStores.get(),
                FDevice.get(),
                FPlayer.get(),
                FSession.get(),
                [this](const std::function<void()>& h) { Guarded(h); },
                [this](const QString& t) { ShowError(t); },
                [this] { Beep(); },
                [this](const QString& q) { return Confirm(q); }};

    setFont(UiFont(11));
    PageControl1 = new TPageControl(this);
    setCentralWidget(PageControl1);
    SettingsPage = new TSettingsPage(FContext);
    TestPage = new TTestPage(FContext, CanningMode);
    ResultsPage = new TResultsPage(FContext);
    TabSheet1 = SettingsPage;
    TabSheet2 = TestPage;
    TabSheet3 = ResultsPage;
    TabSheet4 = new QWidget;
    TabSheet5 = new QWidget;
    TabSheet6 = new QWidget;
    AuthoringPages = new TAuthoringPages(FContext, TabSheet4, TabSheet5, TabSheet6);
    const char* captions[] = {"設定", "テスト", "成績", "メニューの作成", "メニュー補助", "メニュー補助2"};
    QWidget* sheets[] = {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6};
    for (int i = 0; i < 6; ++i) PageControl1->addTab(sheets[i], QString::fromUtf8(captions[i]));
    if (!AuthoringMode)
        for (int i = 3; i < 6; ++i) PageControl1->HideTab(i);
    PageControl1->setCurrentIndex(0);
    PageControl1->OnChanging = [this] {
        bool allow = true;
        PageControl1Changing(PageControl1, allow);
        return allow;
    };

    TestPage->OnShowResults = [this] { ShowNewestRun(); };
    SettingsPage->OnPortChange = [this] { PortChanged(); };
    SettingsPage->OnProgramChange = [this] {
        if (FStarted) SaveConfig();
    };
    // Showing the test page takes the synthesizer's output ahead, so the
    // first chord is not late.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TestPage) FDevice->PrepareOutput();
        CheckOutput();
    });
    TestPage->OnPlayed = [this] {
        // A failed output shows after the note that met it.
        QTimer::singleShot(500, this, [this] { CheckOutput(); });
    };
    auto ask = [this](const QString& title, const QString& text) {
        bool ok = false;
        const QString name = QInputDialog::getText(this, title, text, QLineEdit::Normal, QString(), &ok);
        return ok ? name : QString();
    };
    connect(SettingsPage->SwitchLearnerButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { SwitchLearner(SettingsPage->SelectedLearner()); }); });
    connect(SettingsPage->LearnerList, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { SwitchLearner(SettingsPage->SelectedLearner()); }); });
    connect(SettingsPage->AddLearnerButton, &QPushButton::clicked, this, [this, ask] {
        const QString name = ask("学習者の追加", "新しい学習者の名前:");
        if (!name.isEmpty()) Guarded([this, name] { AddLearner(name); });
    });
    connect(SettingsPage->RenameLearnerButton, &QPushButton::clicked, this, [this, ask] {
        const QString old = SettingsPage->SelectedLearner();
        if (old.isEmpty()) return;
        const QString name = ask("名前を変える", QString("「%1」の新しい名前:").arg(old));
        if (!name.isEmpty()) Guarded([this, old, name] { RenameLearner(old, name); });
    });
    connect(SettingsPage->RemoveLearnerButton, &QPushButton::clicked, this, [this] {
        const QString name = SettingsPage->SelectedLearner();
        if (!name.isEmpty()) Guarded([this, name] { RemoveLearner(name); });
    });
    for (QCheckBox* box : SettingsPage->Switches())
        connect(box, &QCheckBox::toggled, this, [this] {
            ApplySwitches();
            SaveConfig();
        });
    for (QSpinBox* field : SettingsPage->CourseFields())
        connect(field, &QSpinBox::valueChanged, this, [this] {
            ApplySwitches();
            SaveConfig();
        });

    resize(695, 702);
    Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    Guarded([this] { FormDestroy(this); });
    // Tear the controls down while the objects still exist, and let no handler
    // run on a half-destroyed window.
    FDestroying = true;
    delete PageControl1;
    PageControl1 = nullptr;
}

void TForm1::Guarded(const std::function<void()>& handler) {
    if (FDestroying) return;
    try {
        handler();
    } catch (const std::exception& e) {
        ShowError(FromModel(e));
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

void TForm1::ShowError(const QString& text) {
    if (FOptions.ShowError)
        FOptions.ShowError(text);
    else if (ExitBySignal)
        std::fprintf(stderr, "sorvenna: %s\n", qPrintable(text));
    else
        QMessageBox::critical(isVisible() ? this : nullptr, "Sorvenna", text);
}

void TForm1::Beep() {
    if (FOptions.Beep)
        FOptions.Beep();
    else
        QApplication::beep();
}

bool TForm1::Confirm(const QString& question) {
    if (FOptions.Confirm) return FOptions.Confirm(question);
    if (ExitBySignal) return false;
    return QMessageBox::question(this, "Sorvenna", question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void TForm1::ShowProblem(const TDataProblem& p) { ShowError(ProblemText(p)); }

void TForm1::FormCreate(QObject*) {
    setWindowTitle("Sorvenna");
    QGuiApplication::setApplicationDisplayName("Sorvenna");
    if (FOptions.Seed)
        MtSeed(*FOptions.Seed);
    else
        MtRandomize();

    for (const QString& text : std::exchange(FStartupErrors, {})) ShowError(text);
    TestPage->Label2->setText(QString());
    SettingsPage->SelectRemembered(FromUtf8(FStores->ConfigLoc()));
    {
        QSettings ini(FromUtf8(FStores->ConfigLoc()), QSettings::IniFormat);
        SettingsPage->Edit1->setText(QString::number(ini.value("a/program", 0).toInt()));
    }
    OpenStores();
    SettingsPage->Button1Click(nullptr);
    FStarted = true;
}

TDataStoresOptions TForm1::StoresOptions() const {
    const std::string folder = FProfiles ? FProfiles->FolderOf(ToUtf8(FLearner)) : ToUtf8(FDataDir);
    return {folder, FOptions.BeforeRecordsLoad, FOptions.SetAside};
}

void TForm1::OpenStores() {
    FStores->OnProblem = [this](const TDataProblem& p) { ShowProblem(p); };
    // A save that failed on the writer thread is reported on this one.
    TDataStores* stores = FStores.get();
    FStores->OnBackgroundFailure = [this, stores] {
        QMetaObject::invokeMethod(
            this,
            [this, stores] {
                if (stores == FStores.get()) Guarded([this] { FStores->ReportBackgroundFailures(); });
            },
            Qt::QueuedConnection);
    };
    FStores->SetOnMenusChange([this](void* sender) { MenusChange(sender); });
    FStores->SetOnRecordsChange([this](void* sender) {
        ResultsPage->ManagerChange(sender);
        TestPage->RecordsChange();
    });
    // The records can be many: the window shows while they load, and takes
    // them over when the loading thread says it is done.
    FStores->Load([this, stores] {
        QMetaObject::invokeMethod(
            this,
            [this, stores] {
                if (stores == FStores.get()) Guarded([this] { FStores->Records(); });
            },
            Qt::QueuedConnection);
    });
    if (FStores->RecordsLoading())
        ResultsPage->ShowLoading();
    else
        ResultsPage->ManagerChange(nullptr);
    LoadSwitches();

    TMenuManager& menus = FStores->Menus();
    if (menus.Count() == 0) menus.Add(CreateDefaultMenu());
    // A first menu that cannot be drawn (a negative count from an old file)
    // must not stop start-up: the keys stay empty until a menu is chosen.
    Guarded([this, &menus] { FSession->Choose(menus.Menus(0)); });
    TestPage->MakeKies();
    FStores->StartSaving();
    ShowLearners();
}

void TForm1::ShowLearners() {
    setWindowTitle(FProfiles ? FromUtf8(LearnerTitle(*FProfiles, ToUtf8(FLearner))) : QString("Sorvenna"));
    SettingsPage->ShowLearners(FProfiles ? FProfiles->Names() : std::vector<std::string>{ToUtf8(FLearner)},
                               ToUtf8(FLearner), FProfiles != nullptr);
}

bool TForm1::SwitchLearner(const QString& name) {
    if (!FProfiles || name == FLearner) return name == FLearner;
    if (FSession->Running()) {
        ShowError("テスト中は学習者を切り替えられません。「中止」で止めるか、終わってから切り替えてください。");
        return false;
    }
    const auto i = FProfiles->Find(ToUtf8(name));
    if (!i) return false;
    FStores->SaveAll();
    SaveConfig();
    FLearner = FromUtf8(FProfiles->Names()[*i]);
    FStores = std::make_unique<TDataStores>(StoresOptions());
    FContext.Stores = FStores.get();
    OpenStores();
    return true;
}

bool TForm1::AddLearner(const QString& name) {
    if (!FProfiles) return false;
    try {
        FProfiles->Add(ToUtf8(name));
    } catch (const std::exception& e) {
        ShowError(FromModel(e));
        return false;
    }
    ShowLearners();
    return true;
}

bool TForm1::RenameLearner(const QString& name, const QString& newName) {
    if (!FProfiles) return false;
    const bool current = FProfiles->Find(ToUtf8(name)) == FProfiles->Find(ToUtf8(FLearner));
    if (current && FSession->Running()) {
        ShowError("テスト中はこの学習者の名前を変えられません。");
        return false;
    }
    // The current learner's files move: save them first, and open them again where they went.
    if (current) {
        FStores->SaveAll();
        SaveConfig();
    }
    try {
        FProfiles->Rename(ToUtf8(name), ToUtf8(newName));
    } catch (const std::exception& e) {
        ShowError(FromModel(e));
        return false;
    }
    if (current) {
        FLearner = newName;
        FStores = std::make_unique<TDataStores>(StoresOptions());
        FContext.Stores = FStores.get();
        OpenStores();
    }
    ShowLearners();
    return true;
}

bool TForm1::RemoveLearner(const QString& name) {
    if (!FProfiles || !FProfiles->Find(ToUtf8(name))) return false;
    if (*FProfiles->Find(ToUtf8(name)) == 0) {
        ShowError("最初の学習者は削除できません。名前を変えることはできます。");
        return false;
    }
    if (!Confirm(QString("学習者「%1」を一覧から外しますか？\n記録は消さずに、別の名前のフォルダーに移して残します。")
                     .arg(name)))
        return false;
    if (FProfiles->Find(ToUtf8(name)) == FProfiles->Find(ToUtf8(FLearner)) &&
        !SwitchLearner(FromUtf8(FProfiles->Names().front())))
        return false;
    try {
        const std::string aside = FProfiles->Remove(ToUtf8(name));
        if (!aside.empty()) ShowNotice(QString("「%1」の記録は「%2」に残してあります。").arg(name, FromUtf8(aside)));
    } catch (const std::exception& e) {
        ShowError(FromModel(e));
        return false;
    }
    ShowLearners();
    return true;
}

void TForm1::LoadSwitches() {
    QSettings ini(FromUtf8(FStores->ConfigLoc()), QSettings::IniFormat);
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QCheckBox* box : SettingsPage->Switches()) quiet.push_back(std::make_unique<QSignalBlocker>(box));
    for (QSpinBox* field : SettingsPage->CourseFields()) quiet.push_back(std::make_unique<QSignalBlocker>(field));
    SettingsPage->FeedbackCheck->setChecked(ini.value("a/feedback", true).toBool());
    SettingsPage->KeyboardCheck->setChecked(ini.value("a/keyboard", true).toBool());
    SettingsPage->SummaryCheck->setChecked(ini.value("a/summary", true).toBool());
    SettingsPage->ColoursCheck->setChecked(ini.value("a/colours", true).toBool());
    SettingsPage->WeightedCheck->setChecked(ini.value("a/weighted", false).toBool());
    const TGateParams gate;
    SettingsPage->GatePercentEdit->setValue(ini.value("a/gatePercent", gate.ThresholdPercent).toInt());
    SettingsPage->GateDaysEdit->setValue(ini.value("a/gateDays", gate.MinDays).toInt());
    SettingsPage->DailyGoalEdit->setValue(ini.value("a/dailyGoal", kDefaultDailyGoal).toInt());
    ApplySwitches();
}

void TForm1::ApplySwitches() {
    FSession->SetFeedback(SettingsPage->FeedbackCheck->isChecked());
    TestPage->SetKeyboardAnswers(SettingsPage->KeyboardCheck->isChecked());
    TestPage->SetShowSummary(SettingsPage->SummaryCheck->isChecked());
    TestPage->SetColours(SettingsPage->ColoursCheck->isChecked());
    if (SettingsPage->WeightedCheck->isChecked())
        FSession->SetWeights(
            [this](const TTrainingMenu& m) { return ConfusionWeights(m, FStores->Records(), NowLocal()); });
    else
        FSession->SetWeights({});
    TGateParams gate;
    gate.ThresholdPercent = SettingsPage->GatePercentEdit->value();
    gate.MinDays = SettingsPage->GateDaysEdit->value();
    TestPage->SetCourseSettings(gate, SettingsPage->DailyGoalEdit->value());
}

void TForm1::ShowNewestRun() {
    PageControl1->setCurrentWidget(ResultsPage);
    ResultsPage->SelectNewestRun();
}

void TForm1::SaveConfig() {
    const QString path = FromUtf8(FStores->ConfigLoc());
    QSettings ini(path, QSettings::IniFormat);
    const QString name = SettingsPage->SelectedPortName();
    if (!name.isNull()) ini.setValue("a/dev", name);
    if (const auto program = SettingsPage->Program()) ini.setValue("a/program", *program);
    ini.setValue("a/feedback", SettingsPage->FeedbackCheck->isChecked());
    ini.setValue("a/keyboard", SettingsPage->KeyboardCheck->isChecked());
    ini.setValue("a/summary", SettingsPage->SummaryCheck->isChecked());
    ini.setValue("a/colours", SettingsPage->ColoursCheck->isChecked());
    ini.setValue("a/weighted", SettingsPage->WeightedCheck->isChecked());
    ini.setValue("a/gatePercent", SettingsPage->GatePercentEdit->value());
    ini.setValue("a/gateDays", SettingsPage->GateDaysEdit->value());
    ini.setValue("a/dailyGoal", SettingsPage->DailyGoalEdit->value());
    ini.sync();
    if (ini.status() != QSettings::NoError) ShowError(QString("設定を「%1」に保存できませんでした。").arg(path));
}

void TForm1::PortChanged() {
    if (FStarted) SaveConfig();
    CheckOutput();
}

void TForm1::CheckOutput() {
    if (!FDevice->IsOpen()) {
        TestPage->ShowOutputState("音の出力先が開いていません。設定ページで出力先を選んで「変更」を押してください。");
        return;
    }
    const QString problem = FromUtf8(FDevice->OutputProblem());
    TestPage->ShowOutputState(problem.isEmpty() ? QString() : problem + " 次の音でもう一度試します。");
    // The settings page's line says why a port would not open; an output
    // that failed later is said there too, and cleared when it is back.
    if (!problem.isEmpty())
        SettingsPage->PortStatus->setText(problem);
    else if (FOutputProblemShown)
        SettingsPage->PortStatus->clear();
    FOutputProblemShown = !problem.isEmpty();
}

void TForm1::ShowNotice(const QString& text) { SettingsPage->LearnerStatus->setText(text); }

void TForm1::FormDestroy(QObject*) {
    FStores->SaveAllForExit();
    SaveConfig();
}

void TForm1::MenusChange(void*) {
    TestPage->MenusChange();
    AuthoringPages->MenusChange();
}

void TForm1::PageControl1Changing(QObject*, bool& AllowChange) {
    AllowChange = !FSession->Running();
    if (!AllowChange) TestPage->ShowNotice("テスト中はほかのページに移れません。「中止」で止めてから移ってください。");
}

bool TForm1::SaveScreenshots(const QString& folder) {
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
        const bool feedback = FSession->Feedback();
        FSession->SetFeedback(true);
        TestPage->Button3Click(nullptr);
        auto toQuestion = [this] {
            while (FSession->TickInterval()) TestPage->Timer1Timer(nullptr);
        };
        auto press = [this](int32_t answer) {
            for (TKeyButton* key : TestPage->Keys())
                if (TagAnswer(key->Tag) == answer) TestPage->KeyClick(key);
        };
        toQuestion();
        shoot(1, "test-run");
        press(FSession->Trainer().GetCorrectAnswerIndex());
        shoot(1, "test-feedback-right");
        toQuestion();
        const TTrainingMenu* menu = FSession->Trainer().Menu();
        press((FSession->Trainer().GetCorrectAnswerIndex() + 1) % std::max(1, menu->NumAnswers()));
        shoot(1, "test-feedback-wrong");
        for (int q = 0; FSession->Running(); ++q) {
            toQuestion();
            const int32_t c = FSession->Trainer().GetCorrectAnswerIndex();
            press(q % 4 == 0 ? (c + 1) % std::max(1, menu->NumAnswers()) : c);
        }
        shoot(1, "test-summary");
        FSession->SetFeedback(feedback);
        TestPage->CourseButtonClick(nullptr);
        shoot(1, "test-course");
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
    PageControl1->setCurrentIndex(0);
    return ok;
}
