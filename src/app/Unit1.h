#pragma once
// The main window. Its members are spread over the folders of the pages they
// serve: src/app (core and settings page), src/test (test page),
// src/results (results page), src/authoring (the hidden authoring pages).
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "uMidi.h"
#include "uTrainer.h"

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QScrollBar;
class QTableWidget;
class QWidget;
class TKeyButton;
class TPageControl;
struct GridText;  // src/results/ScoreBoard.h

// What the window takes from outside; main() leaves everything at its default,
// tests fill it in.
struct TForm1Options {
    QString DataDir;                                // empty: DataFolder() from the environment
    std::unique_ptr<TMidiPortService> Ports;        // null: DefaultPortService()
    QStringList Arguments;                          // the command line after the program's path
    std::optional<uint32_t> Seed;                   // none: seeded from the time-stamp counter
    std::function<void(const QString&)> ShowError;  // none: a message box
    std::function<void()> Beep;                     // none: the system beep
    std::function<void()> BeforeRecordsLoad;        // runs on the loading thread first (tests: a slow disk)
};

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(TForm1Options options = {});
    ~TForm1() override;  // runs FormDestroy while every object still exists

    // ---- Core (src/app/Unit1.cpp) ----
    std::unique_ptr<TMidiDevice> dev;
    std::unique_ptr<TTrainer> trainer;
    std::unique_ptr<TRecordManager> manager;
    std::unique_ptr<TMenuManager> menus;
    bool CanningMode = false;

    TPageControl* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // 設定
    QWidget* TabSheet2 = nullptr;  // テスト
    QWidget* TabSheet3 = nullptr;  // 成績
    QWidget* TabSheet4 = nullptr;  // メニューの作成 (hidden)
    QWidget* TabSheet5 = nullptr;  // メニュー補助 (hidden)
    QWidget* TabSheet6 = nullptr;  // メニュー補助2 (hidden)

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    // records.dat is read on its own thread while the window shows; anything
    // that needs the records calls this first: it waits for that load and
    // puts it into `manager`. Returns at once when nothing is pending.
    void EnsureRecordsLoaded();
    std::string MenuLoc() const;
    std::string RecordLoc() const;
    std::string ConfigLoc() const;
    const QString& DataDir() const { return FDataDir; }
    // Shows a model error in a box (or in the test's sink).
    void ShowError(const QString& text);
    void Beep();

    // ---- Settings page (src/app/SettingsPage.cpp) ----
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button6 = nullptr;
    QPlainTextEdit* Memo7 = nullptr;
    QLabel* PortStatus = nullptr;  // why the port could not be opened

    void CreateSettingsPage(QWidget* page);
    void Button1Click(QObject* Sender);
    void Button6Click(QObject* Sender);

    // ---- Test page (src/test) ----
    QWidget* FlowPanel1 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button12 = nullptr;
    QLabel* Label3 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;  // hidden: velocity of the lower notes
    QLabel* Label5 = nullptr;          // hidden, beside ScrollBar1

    // Timer1 is the run: Timer1Enabled says whether a run is going. While the
    // run waits for an answer (Timer1Tag 1) the QTimer itself is stopped, so
    // nothing ticks; the answer starts it again.
    QTimer* Timer1 = nullptr;
    bool Timer1Enabled = false;
    int32_t Timer1Tag = 0;
    // The list followers are ListBox3's / ListBox4's selection-change signals;
    // their tags keep the index seen last (-255: nothing seen yet).
    int32_t Timer2Tag = -255;

    void CreateTestPage(QWidget* page);
    void MakeKies();
    void KeyClick(QObject* Sender);
    void PlayChord(const TChord& c);
    void Button12Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void Timer2Timer(QObject* Sender);
    void MenusChange(void* Sender);
    void PageControl1Changing(QObject* Sender, bool& AllowChange);

    // ---- Results page (src/results) ----
    QTableWidget* StringGrid1 = nullptr;
    QListView* ListBox2 = nullptr;  // lines made as they are shown: the history can be long
    QPlainTextEdit* Memo1 = nullptr;
    // The grid's fixed rows and columns (headings and rates), which Qt's table
    // does not know: they are ordinary cells drawn like headings.
    int StringGrid1FixedCols = 1;
    int StringGrid1FixedRows = 1;

    void CreateResultsPage(QWidget* page);
    void UpdateRecords();
    void ManagerChange(void* Sender);
    void StringGrid1DrawCell(QPainter* painter, int ACol, int ARow, const QRect& Rect);
    void ListBox2KeyDown(QObject* Sender);
    void ListBox2MouseDown(QObject* Sender);
    // Copies every cell text and the fixed counts into StringGrid1.
    void ShowGrid(const GridText& g);

    // ---- Authoring pages (src/authoring) ----
    bool AuthoringMode = false;  // "-authoring": the three pages' tabs are shown
    // TabSheet4: menu editor
    QListWidget* ListBox4 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    int32_t Timer3Tag = -255;
    // TabSheet5: generators
    QPushButton* Button2 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;
    // TabSheet6: major chords
    QLabel* Label1 = nullptr;
    QPushButton* Button11 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPlainTextEdit* Memo6 = nullptr;

    void CreateAuthoringPages(QWidget* editor, QWidget* helper1, QWidget* helper2);
    void Timer3Timer(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);

private:
    // ---- Core ----
    // Runs a handler; a model error becomes an error box instead of escaping into Qt.
    void Guarded(const std::function<void()>& handler);
    void LoadStore(const std::string& path, const std::function<void()>& load, bool& blocked,
                   const std::function<void()>& refresh);
    void LoadFailed(const std::string& path, const std::exception_ptr& error, bool& blocked);
    void StartRecordsLoad();
    void SaveMenus();
    void SaveRecords();
    void SaveConfig();

    TForm1Options FOptions;
    QString FDataDir;
    bool FStarted = false;         // FormCreate done: changes are saved as they happen
    bool FDestroying = false;      // FormDestroy done: handlers no longer run
    bool FMenusBlocked = false;    // menus.dat failed to load and could not be set aside
    bool FRecordsBlocked = false;  // the same for records.dat

    // A pending load of records.dat: until the join only its thread touches
    // Store and Error.
    struct TRecordsLoad {
        std::unique_ptr<TRecordManager> Store = std::make_unique<TRecordManager>();
        std::exception_ptr Error;
        std::jthread Thread;  // last member: joined before the rest goes
    };
    std::unique_ptr<TRecordsLoad> FRecordsLoad;  // null: nothing pending
};
