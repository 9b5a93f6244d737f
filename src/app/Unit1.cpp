#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QSettings>
#include <sys/resource.h>
#include <unistd.h>

#include "Controls.h"
#include "DataFolder.h"
#include "MTmain.h"
#include "PageControl.h"

namespace {

QString FromModel(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

TForm1::TForm1(TForm1Options options) : FOptions(std::move(options)) {
    FDataDir = FOptions.DataDir.isEmpty() ? DataFolder() : FOptions.DataDir;
    QDir().mkpath(FDataDir);
    CanningMode = ParseCommandLine(FOptions.Arguments);
    AuthoringMode = AuthoringSwitch(FOptions.Arguments);

    setFont(UiFont(11));
    PageControl1 = new TPageControl(this);
    setCentralWidget(PageControl1);
    const char* captions[] = {"設定", "テスト", "成績", "メニューの作成", "メニュー補助", "メニュー補助2"};
    QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    for (int i = 0; i < 6; ++i) {
        *sheets[i] = new QWidget;
        PageControl1->addTab(*sheets[i], QString::fromUtf8(captions[i]));
    }
    if (!AuthoringMode)
        for (int i = 3; i < 6; ++i) PageControl1->HideTab(i);
    PageControl1->setCurrentIndex(0);
    PageControl1->OnChanging = [this] {
        bool allow = true;
        PageControl1Changing(PageControl1, allow);
        return allow;
    };

    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(Timer1); }); });

    CreateSettingsPage(TabSheet1);
    CreateTestPage(TabSheet2);
    CreateResultsPage(TabSheet3);
    CreateAuthoringPages(TabSheet4, TabSheet5, TabSheet6);

    resize(695, 702);
    Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    Guarded([this] { FormDestroy(this); });
    // Tear the controls down while the objects still exist, and let no handler
    // run on a half-destroyed window.
    FDestroying = true;
    Timer1->stop();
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

void TForm1::ShowError(const QString& text) {
    if (FOptions.ShowError)
        FOptions.ShowError(text);
    else
        QMessageBox::critical(isVisible() ? this : nullptr, "Sorvenna", text);
}

void TForm1::Beep() {
    if (FOptions.Beep)
        FOptions.Beep();
    else
        QApplication::beep();
}

std::string TForm1::MenuLoc() const { return QDir(FDataDir).filePath("menus.dat").toStdString(); }
std::string TForm1::RecordLoc() const { return QDir(FDataDir).filePath("records.dat").toStdString(); }
std::string TForm1::ConfigLoc() const { return QDir(FDataDir).filePath("config.ini").toStdString(); }

void TForm1::FormCreate(QObject*) {
    setWindowTitle("Sorvenna");
    QGuiApplication::setApplicationDisplayName("Sorvenna");
    if (FOptions.Seed)
        MtSeed(*FOptions.Seed);
    else
        MtRandomize();
    Button12->setVisible(CanningMode);
    Label3->setVisible(CanningMode);

    menus = std::make_unique<TMenuManager>();
    menus->SetOnChange([this](void* sender) {
        MenusChange(sender);
        if (FStarted) SaveMenus();
    });
    LoadStore(
        MenuLoc(), [this] { menus->LoadFromFile(MenuLoc()); }, FMenusBlocked, [this] { MenusChange(menus.get()); });

    // The records can be many: the window shows while they load.
    manager = std::make_unique<TRecordManager>();
    manager->SetOnChange([this](void* sender) { ManagerChange(sender); });
    StartRecordsLoad();

    trainer = std::make_unique<TTrainer>();
    UpdateRecords();
    Label2->setText(QString());

    dev = std::make_unique<TMidiDevice>(16, FOptions.Ports ? std::move(FOptions.Ports) : DefaultPortService());
    for (const std::string& name : dev->DeviceList()) ListBox1->addItem(QString::fromStdString(name));

    {
        QSettings ini(QString::fromStdString(ConfigLoc()), QSettings::IniFormat);
        const QVariant v = ini.value("a/dev", QString());
        // An unquoted comma makes QSettings read a list; the name is the whole text.
        const QString remembered = v.typeId() == QMetaType::QStringList ? v.toStringList().join(", ") : v.toString();
        for (int i = 0; i < ListBox1->count(); ++i)
            if (ListBox1->item(i)->text().compare(remembered, Qt::CaseInsensitive) == 0) {
                ListBox1->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                break;
            }
    }
    Button1Click(nullptr);

    if (menus->Count() == 0) menus->Add(CreateDefaultMenu());
    // A first menu that cannot be drawn (a negative count from an old file)
    // must not stop start-up: the keys stay empty until a menu is chosen.
    Guarded([this] { trainer->Initialize(menus->Menus(0)); });
    MakeKies();
    FStarted = true;
}

void TForm1::LoadStore(const std::string& path, const std::function<void()>& load, bool& blocked,
                       const std::function<void()>& refresh) {
    if (!QFile::exists(QString::fromStdString(path))) return;
    try {
        load();
    } catch (const std::exception&) {
        LoadFailed(path, std::current_exception(), blocked);
        refresh();
    }
}

void TForm1::LoadFailed(const std::string& path, const std::exception_ptr& error, bool& blocked) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Whatever was read in full stays in the store; the file itself must
        // never be written over, so it goes aside before anything can save.
        const QString file = QString::fromStdString(path);
        const QString aside = SetAside(file);
        QString text = QString("「%1」を読み込めませんでした。\n%2\n\n").arg(file, FromModel(e));
        if (const auto* d = dynamic_cast<const EDataFileError*>(&e))
            text += QString("読み込めた %1 件は使えます。\n").arg(d->Kept);
        if (aside.isEmpty()) {
            blocked = true;
            text += "このファイルの名前を変えられなかったため、上書きしないよう、このファイルへの保存を行いません。";
        } else {
            text += QString("元のファイルは「%1」として残してあります。").arg(aside);
        }
        ShowError(text);
    }
}

void TForm1::StartRecordsLoad() {
    if (!QFile::exists(QString::fromStdString(RecordLoc()))) return;
    FRecordsLoad = std::make_unique<TRecordsLoad>();
    Memo1->setPlainText("成績を読み込み中…");
    // The thread gets the path and its own store, nothing of the window's;
    // its store has no listener, so nothing of the window runs on it.
    FRecordsLoad->Thread = std::jthread([this, store = FRecordsLoad->Store.get(), error = &FRecordsLoad->Error,
                                         path = RecordLoc(), before = FOptions.BeforeRecordsLoad] {
        // Below the window's thread: the first paint must not queue behind
        // the load for a CPU (Linux sets this per thread).
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        try {
            if (before) before();
            store->LoadFromFile(path);
        } catch (...) {
            *error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this] { Guarded([this] { EnsureRecordsLoaded(); }); }, Qt::QueuedConnection);
    });
}

void TForm1::EnsureRecordsLoaded() {
    if (!FRecordsLoad) return;
    // Taken off first: an error box below runs the event loop, and the
    // handover queued by the thread must then find nothing left to do.
    const std::unique_ptr<TRecordsLoad> load = std::move(FRecordsLoad);
    load->Thread.join();
    load->Store->SetOnChange(manager->OnChange());
    manager = std::move(load->Store);
    Memo1->clear();
    if (load->Error) LoadFailed(RecordLoc(), load->Error, FRecordsBlocked);
    ManagerChange(manager.get());
}

void TForm1::SaveMenus() {
    if (FMenusBlocked) return;
    try {
        menus->SaveToFile(MenuLoc());
    } catch (const std::exception& e) {
        ShowError(QString("メニューを保存できませんでした。\n%"
                          "1\n\nメニューは残っています。次の変更か終了のときにもう一度保存します。")
                      .arg(FromModel(e)));
    }
}

void TForm1::SaveRecords() {
    // Saving before the load is in would write an empty history over the file.
    EnsureRecordsLoaded();
    if (FRecordsBlocked) return;
    try {
        manager->SaveToFile(RecordLoc());
    } catch (const std::exception& e) {
        ShowError(QString("成績を保存できませんでした。\n%"
                          "1\n\n成績は残っています。次のテストの後か終了のときにもう一度保存します。")
                      .arg(FromModel(e)));
    }
}

void TForm1::SaveConfig() {
    const int row = SelectedRow(ListBox1);
    if (row < 0) return;
    QSettings ini(QString::fromStdString(ConfigLoc()), QSettings::IniFormat);
    ini.setValue("a/dev", ListBox1->item(row)->text());
    ini.sync();
    if (ini.status() != QSettings::NoError)
        ShowError(QString("設定を「%1」に保存できませんでした。").arg(QString::fromStdString(ConfigLoc())));
}

void TForm1::FormDestroy(QObject*) {
    // Each file on its own: a menu file that cannot be written must not cost
    // the day's runs.
    if (menus) SaveMenus();
    if (manager) SaveRecords();
    SaveConfig();
}
