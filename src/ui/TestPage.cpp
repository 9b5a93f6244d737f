// The test page: answer keys, chord playback, the peek button and the run.
#include "TestPage.h"

#include <QApplication>
#include <algorithm>
#include <QColorDialog>
#include <QMenu>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include "AnswerKeys.h"
#include "AnswerPath.h"
#include "OutputCheck.h"
#include "ChordColours.h"
#include "ChordPlayer.h"
#include "Course.h"
#include "CourseGate.h"
#include "DateTime.h"
#include "TodayCount.h"
#include "Controls.h"
#include "DataStores.h"
#include "FlowLayout.h"
#include "KeyButton.h"
#include "KeysArea.h"
#include "PitchTest.h"
#include "RunSession.h"
#include "RunStart.h"
#include "RunSummary.h"
#include "Translation.h"
#include "UiText.h"

namespace {

// How long a right answer's key stays green.
constexpr int kRightMarkMs = 300;
// The pitch table's narrowest column.
constexpr int kPitchColumnWidth = 27;

// Judged by the system's language, not by the keyboard itself. It affects the characters
// ShowKeyLabels writes on the keys; AnswerOfKey, which reads a typed character, is not told of it.
bool JapaneseKeyboard() { return QLocale::system().language() == QLocale::Japanese; }

}  // namespace

// Builds and lays out the controls, connects them, subscribes to the learner session and the
// output, and ends by showing the present state. Button12 and Label3 are made even when canning is
// false and then merely hidden, so the handlers can use them without a null check.
TTestPage::TTestPage(TPageContext& context, bool canning) : FContext(context) {
    setFocusPolicy(Qt::StrongFocus);
    FlowPanel1 = new QWidget(this);
    FlowPanel1->setAccessibleName(tr("答えのキー"));
    FlowPanel1->setAutoFillBackground(true);
    QPalette panel = FlowPanel1->palette();
    panel.setColor(QPalette::Window, QColor(188, 215, 248));
    FlowPanel1->setPalette(panel);
    FlowPanel1->setFont(UiFont(13));
    auto* flow = new TFlowLayout(FlowPanel1);
    flow->setContentsMargins(kKeysMargin, kKeysMargin, kKeysMargin, kKeysMargin);
    flow->setSpacing(0);

    ListBox3 = new QListWidget(this);
    ListBox3->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox3->setAccessibleName(tr("メニュー"));
    ListBox3->setMinimumWidth(128);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setAccessibleName(tr("メニューの説明"));
    Memo2->setReadOnly(true);
    Memo2->setMinimumWidth(129);
    Button3 = new QPushButton(tr("スタート"), this);
    Button3->setFont(UiFont(31));
    Button3->setMinimumSize(143, 57);
    ReplayButton = new QPushButton(tr("もう一度"), this);
    ReplayButton->setFont(UiFont(16));
    ReplayButton->setMinimumHeight(57);
    // Stays disabled until FollowRun finds that the session has a chord to repeat.
    ReplayButton->setEnabled(false);
    ReplayButton->setToolTip(tr("いまの問題の和音をもう一度鳴らします (スペースか R キー)"));
    Label2 = new QLabel(this);
    Label2->setAccessibleName(tr("いまの問題"));
    Label2->setFont(UiFont(39));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label2->setMinimumHeight(60);
    Button12 = new QPushButton(tr("かんにんぐ"), this);
    Label3 = new QLabel(this);
    Label3->setAccessibleName(tr("かんにんぐの答え"));
    Label3->setMinimumWidth(120);
    Button12->setVisible(canning);
    Label3->setVisible(canning);
    Notice = new TNoticeLine(this);
    Notice->setAccessibleName(tr("お知らせ"));
    Notice->setWordWrap(true);
    Notice->setStyleSheet("color: #b00000;");
    OutputHint = new QLabel(this);
    OutputHint->setAccessibleName(tr("音の出力"));
    OutputHint->setWordWrap(true);
    OutputHint->setStyleSheet("color: #b00000;");
    OutputHint->hide();
    Summary = new QLabel(this);
    Summary->setAccessibleName(tr("この回の結果"));
    Summary->setWordWrap(true);
    Summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Summary->setFont(UiFont(14));
    ResultsButton = new QPushButton(tr("成績を見る"), this);
    Summary->hide();
    ResultsButton->hide();
    CourseButton = new QPushButton(tr("和音コース"), this);
    CourseButton->setToolTip(tr("和音を1つずつ増やしていく練習を始める・続ける"));
    PreviousStepButton = new QPushButton(tr("前の段階へ"), this);
    NextStepButton = new QPushButton(tr("次の和音へ"), this);
    PreviousStepButton->hide();
    NextStepButton->hide();
    GateLabel = new QLabel(this);
    GateLabel->setAccessibleName(tr("次の和音への条件"));
    GateLabel->setWordWrap(true);
    GateLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    GateLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    GateLabel->hide();
    TodayLabel = new QLabel(this);
    TodayLabel->setAccessibleName(tr("今日の練習"));
    PitchTestButton = new QPushButton(tr("単音テスト"), this);
    PitchTestButton->setToolTip(tr("ピアノの単音36個の音名を答えるテスト (正誤は出しません)"));
    PitchResult = new QLabel(this);
    PitchResult->setAccessibleName(tr("単音テストの結果"));
    PitchResult->setWordWrap(true);
    PitchResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PitchResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PitchResult->hide();
    PitchGrid = new QTableWidget(12, 12, this);
    PitchGrid->setAccessibleName(tr("出した音と答えた音名"));
    PitchGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PitchGrid->setSelectionMode(QAbstractItemView::NoSelection);
    PitchGrid->setFont(UiFont(9));

    PitchGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PitchGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PitchGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PitchGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum first: the style's own would hold the narrow columns wider.
    PitchGrid->horizontalHeader()->setMinimumSectionSize(10);
    PitchGrid->verticalHeader()->setMinimumSectionSize(10);
    PitchGrid->horizontalHeader()->setDefaultSectionSize(kPitchColumnWidth);
    PitchGrid->verticalHeader()->setDefaultSectionSize(17);
    {
        QStringList names, rows;
        for (const char* name : kPitchClassNames) {
            names << QString::fromUtf8(name);
            // The rows have room for the letter names (in English); the narrow columns keep the syllables.
            rows << AnswerNameText(names.back());
        }
        PitchGrid->setHorizontalHeaderLabels(names);
        PitchGrid->setVerticalHeaderLabels(rows);
        // Narrow columns, each wide enough for its heading (ファ♯ is the widest).
        for (int i = 0; i < names.size(); ++i)
            PitchGrid->setColumnWidth(i, std::max(kPitchColumnWidth, PitchGrid->horizontalHeader()->sectionSizeHint(i)));
        // Starts at 1 because the heading of column 0 explains the axis instead. The other
        // headings show the name their row uses, which may differ from the syllable in the narrow
        // column.
        for (int i = 1; i < names.size(); ++i) PitchGrid->horizontalHeaderItem(i)->setToolTip(rows[i]);
        PitchGrid->horizontalHeaderItem(0)->setToolTip(tr("列: 答えた音名"));
        PitchGrid->verticalHeaderItem(0)->setToolTip(tr("行: 出した音"));
    }
    PitchGrid->setToolTip(tr("行は出した音、列は答えた音名。対角線が正解です。"));
    PitchGrid->hide();
    ChildButton = new QPushButton(tr("こどもモード"), this);
    // Hidden and in no layout, yet still in use: PlayChord hands its value to the player with the
    // chord. The range 0 to 127 keeps the cast to uint8_t there free of loss.
    ScrollBar1 = Place(new QScrollBar(Qt::Horizontal, this), 563, 266, 121, 17);
    ScrollBar1->setAccessibleName(tr("下の音の強さ"));
    ScrollBar1->setRange(0, 127);
    ScrollBar1->setPageStep(0);
    ScrollBar1->setValue(127);
    ScrollBar1->hide();
    Label5 = new QLabel(tr("とっぷのーと"), this);
    Label5->move(583, 243);
    Label5->hide();

    // Keys across the top; below, the menus and the run side by side. Extra
    // width goes to the run's column, extra height to the lists. The run's
    // buttons and today's count stay in view under スタート; what a finished
    // run shows (and the course's gate) scrolls below them, so that no result
    // makes the page taller.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(25, 15, 15, 15);
    page->setSpacing(12);
    page->addWidget(new TKeysArea(FlowPanel1, this));
    page->addWidget(OutputHint);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(15);
    lower->addWidget(ListBox3, 1);
    lower->addWidget(Memo2, 1);
    auto* run = new QVBoxLayout;
    run->setSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(ReplayButton);
    auto* peek = new QVBoxLayout;
    peek->addWidget(Button12);
    peek->addWidget(Label3);
    buttons->addLayout(peek);
    buttons->addStretch(1);
    run->addLayout(buttons);
    // The course's steps on one row, the pitch test and the child's screen
    // below: longer (English) texts fit beside the lists.
    auto* course = new QHBoxLayout;
    course->addWidget(CourseButton);
    course->addWidget(PreviousStepButton);
    course->addWidget(NextStepButton);
    course->addStretch(1);
    run->addLayout(course);
    auto* others = new QHBoxLayout;
    others->addWidget(PitchTestButton);
    others->addStretch(1);
    others->addWidget(ChildButton);
    run->addLayout(others);
    run->addWidget(TodayLabel);
    run->addWidget(Label2);
    run->addWidget(Notice);
    ResultsArea = new QScrollArea(this);
    ResultsArea->setAccessibleName(tr("結果"));
    ResultsArea->setFrameShape(QFrame::NoFrame);
    ResultsArea->setWidgetResizable(true);
    ResultsArea->setMinimumHeight(40);
    auto* results = new QWidget;
    auto* shown = new QVBoxLayout(results);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->addWidget(GateLabel);
    shown->addWidget(Summary);
    shown->addWidget(ResultsButton, 0, Qt::AlignLeft);
    shown->addWidget(PitchResult);
    shown->addWidget(PitchGrid, 0, Qt::AlignLeft);
    shown->addStretch(1);
    ResultsArea->setWidget(results);
    // The page's own background under the results, as before they scrolled.
    ResultsArea->viewport()->setAutoFillBackground(false);
    results->setAutoFillBackground(false);
    // The one stretching item in this column, so it takes the height the buttons and labels above
    // leave over, and a long result scrolls inside it.
    run->addWidget(ResultsArea, 1);
    lower->addLayout(run, 3);
    page->addLayout(lower, 1);

    // Runs the steps of a run. FollowRun sets it from the session's state after a start, a tick or
    // an answer, and ShowStopped stops it.
    Timer1 = FContext.Clock->MakeTimer([this] { FContext.Guarded([this] { Timer1Timer(nullptr); }); });
    FMarkTimer = FContext.Clock->MakeTimer([this] { ClearMarks(); });
    connect(Button3, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { Button3Click(Button3); }); });
    connect(ReplayButton, &QPushButton::clicked, this,
            [this] { FContext.Guarded([this] { ReplayButtonClick(ReplayButton); }); });
    connect(Button12, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { Button12Click(Button12); }); });
    connect(CourseButton, &QPushButton::clicked, this,
            [this] { FContext.Guarded([this] { CourseButtonClick(CourseButton); }); });
    connect(PitchTestButton, &QPushButton::clicked, this,
            [this] { FContext.Guarded([this] { PitchTestButtonClick(PitchTestButton); }); });
    connect(PreviousStepButton, &QPushButton::clicked, this,
            [this] { FContext.Guarded([this] { StepButtonClick(PreviousStepButton); }); });
    connect(NextStepButton, &QPushButton::clicked, this,
            [this] { FContext.Guarded([this] { StepButtonClick(NextStepButton); }); });
    connect(ResultsButton, &QPushButton::clicked, this, &TTestPage::ShowResultsRequested);
    connect(ChildButton, &QPushButton::clicked, this, &TTestPage::ChildModeRequested);
    connect(ListBox3, &QListWidget::itemSelectionChanged, this,
            [this] { FContext.Guarded([this] { Timer2Timer(ListBox3); }); });
    // Installed on the application so that the page sees a key press before the focused widget
    // does. Otherwise Space would press whichever button on the page has the focus. eventFilter
    // narrows this down to the page's own widgets.
    qApp->installEventFilter(this);

    TLearnerSession& learner = *FContext.Learner;
    FListening += learner.OnLearnerOpened.Subscribe([this] { FContext.Guarded([this] { LearnerOpened(); }); });
    FListening += learner.OnMenusChange.Subscribe([this](void*) { MenusChange(); });
    FListening += learner.OnRecordsChange.Subscribe([this](void*) { RecordsChange(); });
    FListening += learner.OnDayChange.Subscribe([this] { RecordsChange(); });
    FListening += learner.OnSettingChange.Subscribe([this](TSettingKey key) { SettingChange(key); });
    FListening += FContext.Output->OnCheck.Subscribe(
        [this](const TOutputState& state) { ShowOutputState(FromUtf8(state.Hint())); });
    // Subscriptions report later changes, so the present state is shown by hand here. This must
    // stay after the controls and timers are made, because the handlers use them.
    LearnerOpened();
    for (const TSettingDef& d : SettingsTable()) SettingChange(d.Key);
}

TTestPage::~TTestPage() = default;

// Choose comes before MakeKies, which draws the keys from the trainer's menu, not from the list.
// RecordsChange comes last and brings today's count and the course row in line with the new
// learner's files.
void TTestPage::LearnerOpened() {
    // A first menu that cannot be drawn (a negative count from an old file)
    // must not stop start-up: the keys stay empty until a menu is chosen.
    FContext.Guarded([this] { FContext.Session->Choose(FContext.Stores().Menus().Menus(0)); });
    MenusChange();
    MakeKies();
    RecordsChange();
}

int32_t TTestPage::SelectedMenu() const { return SelectedRow(ListBox3); }

// Read from the panel at each call, so no stored list can point at keys that MakeKies has deleted.
// The order is that of their making, which is also the order of Tag.
QList<TKeyButton*> TTestPage::Keys() const { return FlowPanel1->findChildren<TKeyButton*>(Qt::FindDirectChildrenOnly); }

// Replaces the answer keys by those of the trainer's menu. The old ones are deleted at once, not
// later, or Keys would still find them beside the new ones. For the same reason it must not be
// called from within a key's own click, as that would destroy the sender.
void TTestPage::MakeKies() {
    const QList<TKeyButton*> old = Keys();
    for (auto it = old.rbegin(); it != old.rend(); ++it) delete *it;
    const TTrainingMenu* menu = FContext.Session->Trainer().Menu();
    // Without a menu the panel stays empty, since the old keys are gone already.
    if (!menu) return;
    const std::vector<std::string> names = menu->AnswerNameList();
    for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i) {
        auto* key = new TKeyButton(ModelText(names[i]), FlowPanel1);
        // Tag is the answer's index in the menu. KeyClick answers with it, ShowFeedback compares
        // it with the given and the correct answer, and PaintKeys and ShowKeyLabels look up by it,
        // so it has to match the order of AnswerNameList.
        key->Tag = i;
        key->SetReading(LetterNamesOf(key->text()));
        key->setFixedSize(kKeyWidth, kKeyHeight);
        key->setFont(UiFont(12));
        // Answered by the keyboard, not moved through: Space must never press a key.
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QPushButton::clicked, this, [this, key] { FContext.Guarded([this, key] { KeyClick(key); }); });
        key->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(key, &QWidget::customContextMenuRequested, this, [this, key](const QPoint& at) { KeyMenu(key, at); });
        FlowPanel1->layout()->addWidget(key);
        key->show();
    }
    // New keys carry neither a keyboard label nor a colour, so both settings are applied again
    // after each rebuild.
    ShowKeyLabels();
    PaintKeys();
}

// Redraws what a changed setting shows on this page. The three course numbers share RecordsChange,
// which renews today's line and the gate together. Settings read at the moment of use, such as
// Summary in Finished or Pitch in ShowPitchResult, need no case here.
void TTestPage::SettingChange(TSettingKey key) {
    switch (key) {
        case TSettingKey::Keyboard: ShowKeyLabels(); break;
        case TSettingKey::Colours: PaintKeys(); break;
        case TSettingKey::GatePercent:
        case TSettingKey::GateDays:
        case TSettingKey::DailyGoal: RecordsChange(); break;
        default: break;
    }
}

TGateParams TTestPage::Gate() const {
    TGateParams gate;
    gate.ThresholdPercent = FContext.Settings().Int(TSettingKey::GatePercent);
    gate.MinDays = FContext.Settings().Int(TSettingKey::GateDays);
    return gate;
}

void TTestPage::PaintKeys() {
    const TTrainingMenu* menu = FContext.Session->Trainer().Menu();
    const QList<TKeyButton*> keys = Keys();
    if (!menu || keys.isEmpty()) return;
    const std::vector<TAnswerLook> looks = AnswerLooks(FContext, *menu);
    const bool colours = FContext.Settings().Bool(TSettingKey::Colours);
    for (TKeyButton* key : keys) {
        const size_t a = static_cast<size_t>(key->Tag);
        // The list of looks may be shorter than the row of keys; a key beyond its end gets the
        // plain look, as when colours are switched off. Two invalid colours stand for that look.
        if (!colours || a >= looks.size()) {
            key->SetColour({}, {});
            continue;
        }
        key->SetColour(looks[a].Background, looks[a].Text);
        key->setToolTip(looks[a].Own ? QString() : looks[a].ColourName);
    }
}

// Keeps a colour for the answer with this key's text, or forgets it when the colour is invalid.
// The text is the key to the stored colour, not the index in the menu.
void TTestPage::SetKeyColour(TKeyButton* key, const QColor& colour) {
    // Painted first: the colour holds for this session even when the file cannot keep it.
    const std::string name = ToUtf8(key->text());
    // QColor::name gives the form #rrggbb, so pure red is kept as #ff0000 and any transparency is
    // dropped.
    const auto kept = colour.isValid() ? std::optional<std::string>(ToUtf8(colour.name())) : std::nullopt;
    // The destructor repaints once the call below is over, on a normal return and also when an
    // exception leaves it. A plain call after SetKeyColour would be skipped in the second case.
    struct TRepaint {
        TTestPage* Page;
        ~TRepaint() { Page->PaintKeys(); }
    } repaint{this};
    FContext.Learner->SetKeyColour(name, kept);
}

void TTestPage::KeyMenu(TKeyButton* key, const QPoint& at) {
    if (!FContext.Settings().Bool(TSettingKey::Colours)) return;
    QMenu menu(this);
    QAction* choose = menu.addAction(tr("色を選ぶ…"));
    QAction* reset = menu.addAction(tr("元の色に戻す"));
    // Gives null when the menu is closed without a choice; then neither branch below applies and
    // the colour stays.
    QAction* picked = menu.exec(key->mapToGlobal(at));
    if (picked == choose) {
        const QColor c = QColorDialog::getColor(key->Colour(), this, tr("「%1」の色").arg(key->text()));
        // A cancelled dialog returns an invalid colour. Passed on, it would mean a reset to
        // SetKeyColour, so cancelling would lose the learner's colour.
        if (c.isValid()) SetKeyColour(key, c);
    } else if (picked == reset) {
        SetKeyColour(key, {});
    }
}

void TTestPage::ShowKeyLabels() {
    const bool on = FContext.Settings().Bool(TSettingKey::Keyboard);
    const bool japanese = JapaneseKeyboard();
    // An empty label takes the old one away when the setting is switched off.
    for (TKeyButton* key : Keys()) key->SetKeyLabel(on ? FromUtf8(KeyLabel(key->Tag, japanese)) : QString());
}

// Brings the timer and the replay button in line with the session. It has to follow whatever moves
// the run on, or the timer would keep to the state before that step.
void TTestPage::FollowRun() {
    const TRunSession& session = *FContext.Session;
    FollowRunTimer(*Timer1, session);
    ReplayButton->setEnabled(session.Replay().has_value());
}

// Undoes what StartRun locked. The session must have ended before this call, because ShowCourse
// asks it whether a run is on before enabling the two step buttons, which are not simply switched
// on here since they also depend on the step and the gate.
void TTestPage::ShowStopped() {
    Timer1->Stop();
    Button3->setText(tr("スタート"));
    ListBox3->setEnabled(true);
    ReplayButton->setEnabled(false);
    CourseButton->setEnabled(true);
    PitchTestButton->setEnabled(true);
    ChildButton->setEnabled(true);
    ShowCourse();
}

void TTestPage::ClearMarks() {
    for (TKeyButton* key : Keys()) key->SetMark(TKeyButton::TMark::None);
}

void TTestPage::ShowFeedback(const TAnswerShown& shown) {
    // The timer of an earlier right answer may still be running. With a right answer followed by a
    // wrong one 200 ms later, it would fire 100 ms after that and wipe the new marks.
    FMarkTimer->Stop();
    ClearMarks();
    const bool right = shown.Kind == TAnswerShown::TKind::Right;
    // Any other kind, such as Taken, ends here: old marks are gone and no verdict is shown.
    if (!right && shown.Kind != TAnswerShown::TKind::Wrong) return;
    for (TKeyButton* key : Keys()) {
        const int32_t a = key->Tag;
        // After a right answer one key is marked. After a wrong one two are: the key given as
        // Wrong and the one that was asked for as Correct.
        if (a == shown.Given)
            key->SetMark(right ? TKeyButton::TMark::Right : TKeyButton::TMark::Wrong);
        else if (!right && a == shown.Correct)
            key->SetMark(TKeyButton::TMark::Correct);
    }
    // A right mark goes by its own timer. A wrong one has no timer and stays until Timer1Timer, a
    // further answer or an abort clears it, which leaves time to read the correct name.
    if (right) {
        FMarkTimer->Start(kRightMarkMs);
    } else {
        const TTrainingMenu* menu = FContext.Session->Trainer().Menu();
        Label2->setText(tr("× 正解は %1").arg(AnswerNameText(ModelText(menu->GetAnswerNames(shown.Correct)))));
    }
}

void TTestPage::KeyClick(QObject* Sender) {
    if (auto* key = qobject_cast<TKeyButton*>(Sender)) FContext.Answers->Answer(key->Tag);
}

// Shows the outcome of an answer by its kind. Refused changes nothing, Practice just sounds the
// chord, and Continued wipes the marks and lets the run go on. Right, Wrong and Taken share the
// steps after the switch.
void TTestPage::ShowAnswer(const TAnswerShown& shown) {
    using K = TAnswerShown::TKind;
    switch (shown.Kind) {
        case K::Refused: return;
        case K::Practice: PlayChord(shown.Sound); return;
        case K::Continued:
            ClearMarks();
            FollowRun();
            return;
        case K::Right:
        case K::Wrong:
        case K::Taken: break;
    }
    // A peeked answer belongs to the question just answered and must not stand beside the next
    // one.
    Label3->clear();
    ShowFeedback(shown);
    PlayChord(shown.Sound);
    // A finished run must not reach FollowRun: Finished stops the timer and unlocks the page
    // instead.
    if (shown.Finished)
        Finished();
    else
        FollowRun();
}

void TTestPage::Finished() {
    // The run is stored by now: the session hands it to the learner's stores.
    ShowStopped();
    // The pitch test shows its result whatever the Summary switch says; that switch governs the
    // other runs alone.
    if (FContext.Session->Kind() == TRunSession::TRunKind::PitchTest)
        ShowPitchResult();
    else if (FContext.Settings().Bool(TSettingKey::Summary))
        ShowSummary();
}

// Writes the test's figures as text and fills the 12 by 12 table, where row and column are the
// tone played and the name given. Reads the session's record, so it has to run before another run
// replaces it.
void TTestPage::ShowPitchResult() {
    const TPitchTestFigures f = PitchTestFigures(FContext.Session->Record());
    QStringList lines;
    for (const std::string& line : PitchTestLines(f)) lines << FromUtf8(line);
    lines << FromUtf8(ReferencePitchLine(FContext.Settings().Int(TSettingKey::Pitch)));
    QStringList classes;
    for (const std::string& line : PitchClassLines(f)) classes << Unbroken(FromUtf8(line));
    lines << classes.join("　");
    PitchResult->setText(lines.join('\n'));
    // The largest count in the table sets the scale of the shading, so the shades compare cells
    // within one test and not between tests.
    int most = 0;
    for (const auto& row : f.Given) most = std::max(most, *std::max_element(row.begin(), row.end()));
    for (int tone = 0; tone < 12; ++tone)
        for (int given = 0; given < 12; ++given) {
            const int n = f.Given[static_cast<size_t>(tone)][static_cast<size_t>(given)];
            auto* item = new QTableWidgetItem(n > 0 ? QString::number(n) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            // Darker for more answers; the diagonal (right) in green, the rest in red.
            const int alpha = n == 0 || most == 0 ? 0 : 60 + 160 * n / most;
            // An empty cell on the diagonal keeps a faint green of 30, so the line of right
            // answers can be seen even where none was given.
            item->setBackground(tone == given ? QColor(40, 160, 60, tone == given && n == 0 ? 30 : alpha)
                                              : QColor(200, 40, 40, alpha));
            // The table owns the item and deletes the one it replaces, so a repeated test leaves
            // nothing behind.
            PitchGrid->setItem(tone, given, item);
        }
    // The whole table, never a scrolled part of it.
    const int width =
        PitchGrid->verticalHeader()->sizeHint().width() + PitchGrid->horizontalHeader()->length() + 2 * PitchGrid->frameWidth();
    // Twelve rows of 17, the row height set in the constructor; the two must change together. Both
    // scroll bars are switched off, so a height too small would cut rows off with no way to reach
    // them.
    const int height = PitchGrid->horizontalHeader()->sizeHint().height() + 12 * 17 + 2 * PitchGrid->frameWidth();
    PitchGrid->setFixedSize(width, height);
    PitchResult->show();
    PitchGrid->show();
    ResultsButton->show();
}

// Hides both kinds of result, so callers need not know whether a summary or a pitch test was shown
// last.
void TTestPage::HideResults() {
    Summary->hide();
    ResultsButton->hide();
    PitchResult->hide();
    PitchGrid->hide();
}

// Shows score, duration and answers of the run just ended. The duration is the clock now less
// FRunStartMs from StartRun, so it includes pauses between answers and is right only when called
// as the run ends.
void TTestPage::ShowSummary() {
    const TRunSummary sum = SummarizeRun(FContext.Session->Record());
    QStringList answers;
    for (const auto& line : sum.Answers) answers << Unbroken(FromUtf8(TRunSummary::LineText(line)));
    // The answers run on in one wrapped paragraph: a menu may have many.
    Summary->setText(FromUtf8(sum.ScoreText()) + "\n" + FromUtf8(DurationText(FContext.Clock->NowMs() - FRunStartMs)) +
                     "\n" + answers.join("　"));
    Summary->show();
    ResultsButton->show();
}

void TTestPage::PlayChord(const TChord& c, int soundMs) {
    // An empty chord is allowed, which lets Timer1Timer pass on a tick that has nothing to play.
    // Returning here also keeps NoteSent from being told of a note that was not played.
    if (c.empty()) return;
    // A soundMs of zero or less means the player's usual length, kReleaseMs; a tick may ask for
    // its own.
    FContext.Player->Play(c, static_cast<uint8_t>(ScrollBar1->value()), 0,
                          soundMs > 0 ? soundMs : TChordPlayer::kReleaseMs);
    FContext.Output->NoteSent();
}

void TTestPage::Button12Click(QObject*) {
    // A pitch test measures: nothing may give its answers away.
    if (FContext.Session->Kind() == TRunSession::TRunKind::PitchTest && FContext.Session->Running()) return;
    const TTrainer& trainer = FContext.Session->Trainer();
    const int32_t i = trainer.GetCorrectAnswerIndex();
    // A negative index means there is no answer to show, so the label and the menu are left alone.
    if (i >= 0) Label3->setText(AnswerNameText(ModelText(trainer.Menu()->GetAnswerNames(i))));
}

// One button for both directions: it starts the selected menu, or aborts the run in progress. The
// Escape key comes here too.
void TTestPage::Button3Click(QObject*) {
    TRunSession& session = *FContext.Session;
    Notice->clear();
    if (session.Running()) {
        // Abort is given the means to ask the user. When it returns false the run goes on, so
        // nothing on the page may be changed before this line.
        if (!FContext.Answers->Abort([this](const std::string& q) { return FContext.Confirm(FromUtf8(q)); })) return;
        ShowStopped();
        ClearMarks();
        Label2->clear();
        Label3->clear();
        return;
    }
    StartRun(SelectedRow(ListBox3));
}

// Starts a run of the menu at this index and locks the page for it. Returns false when no run
// began; the controls then keep their idle state, because the locking comes after the switch.
bool TTestPage::StartRun(int index) {
    TRunSession& session = *FContext.Session;
    Notice->clear();
    TMenuManager& menus = FContext.Stores().Menus();
    // The leading colons call the free function; without them the name would mean this method. An
    // index outside the list, such as -1 for no selection or one equal to Count, becomes a null
    // menu.
    switch (::StartRun(FContext, index < 0 || index >= menus.Count() ? nullptr : &menus.Menus(index))) {
        case TRunSession::TStart::NoMenu: return false;
        case TRunSession::TStart::TooFewQuestions:
            Label2->setText(UiTx("RunSession", TRunSession::kTooFewQuestions));
            return false;
        case TRunSession::TStart::Started: break;
    }
    // From here the run is on. Whatever could change the menu or open something else is locked,
    // and this button turns into the one that aborts. ShowStopped must release what is added here.
    Button3->setText(tr("中止"));
    ListBox3->setEnabled(false);
    CourseButton->setEnabled(false);
    PitchTestButton->setEnabled(false);
    ChildButton->setEnabled(false);
    PreviousStepButton->setEnabled(false);
    NextStepButton->setEnabled(false);
    Label2->clear();
    Label3->clear();
    HideResults();
    // The keys are made anew from the menu the session really runs, as the index passed in need
    // not be the one they were showing.
    MakeKies();
    Memo2->setPlainText(ModelText(session.Trainer().Menu()->Text()));
    // The start of the time ShowSummary reports.
    FRunStartMs = FContext.Clock->NowMs();
    // The next Space must not abort: the page takes the keys during a run.
    setFocus();
    FollowRun();
    return true;
}

void TTestPage::PitchTestButtonClick(QObject*) {
    if (FContext.Session->Running()) return;
    // The test's menu joins the menus the first time, as the course's steps do.
    const int i = EnsurePitchTestMenu(FContext.Stores().Menus());
    // A changed selection runs Timer2Timer at once, which shows the menu's text and keys. The run
    // is then started by the same index, so it does not depend on the list having accepted the
    // selection.
    SelectMenu(i);
    StartRun(i);
}

void TTestPage::ReplayButtonClick(QObject*) {
    // Nothing sounds when the session has no chord to repeat. The Space and R keys can lead here
    // at such a moment, as they do not look at the button's state.
    if (const auto chord = FContext.Session->Replay()) PlayChord(*chord);
}

// One step of the run: the session says what to play and show, and FollowRun then sets the timer
// for the next step.
void TTestPage::Timer1Timer(QObject*) {
    const TRunSession::TTick tick = FContext.Session->Tick();
    // A green mark outlives the tick while its own timer runs: a tick 100 ms after a right answer
    // leaves it for the remaining 200 ms. Other marks end here.
    if (!FMarkTimer->Active()) ClearMarks();
    PlayChord(tick.Play, tick.SoundMs);
    // An empty status leaves the label as it is, so the correct answer written by ShowFeedback can
    // stay until there is something new to say.
    if (!tick.Status.empty()) Label2->setText(FromUtf8(tick.Status));
    FollowRun();
}

// Takes up the menu selected in the list: its text, its keys and its course row. Choose must come
// before MakeKies, which reads the trainer's menu.
void TTestPage::Timer2Timer(QObject*) {
    const int i = SelectedRow(ListBox3);
    // Selecting the same row again must not rebuild the keys or wipe the results still on show.
    if (i == Timer2Tag) return;
    // Remembered before the test for no selection, so that going from row 3 to none and back to
    // row 3 counts as a new choice.
    Timer2Tag = i;
    if (i < 0) return;
    const TTrainingMenu& menu = FContext.Stores().Menus().Menus(i);
    Memo2->setPlainText(ModelText(menu.Text()));
    // The last run's count and score belong to it, not to the menu chosen now.
    Label2->clear();
    HideResults();
    FContext.Session->Choose(menu);
    MakeKies();
    ShowCourse();
}

void TTestPage::MenusChange() {
    ListBox3->clear();
    const TMenuManager& menus = FContext.Stores().Menus();
    for (int32_t i = 0; i < menus.Count(); ++i) ListBox3->addItem(ModelText(menus.Menus(i).Text()));
    // No row has this number, so the next selection is taken as new. The same row may hold a
    // different menu after the list was refilled.
    Timer2Tag = -255;
}

void TTestPage::ShowNotice(const QString& text) { Notice->setText(text); }

void TTestPage::ShowOutputState(const QString& problem) {
    OutputHint->setText(problem);
    OutputHint->setVisible(!problem.isEmpty());
}

// Handles a key typed on the page and returns true when it is used up; false lets the focused
// widget have it.
bool TTestPage::TypedKey(const QKeyEvent* e) {
    // Combinations with these modifiers are left to shortcuts. Shift is not among them, so a
    // shifted character is still looked up.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    TRunSession& session = *FContext.Session;
    if (session.Running()) {
        if (e->key() == Qt::Key_Escape) {
            FContext.Guarded([this] { Button3Click(Button3); });
            return true;
        }
        // Tested before the answer keys, so during a run R repeats the chord and cannot answer.
        // Outside a run both keys go on to the lookup below.
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_R) {
            FContext.Guarded([this] { ReplayButtonClick(ReplayButton); });
            return true;
        }
    }
    if (!FContext.Settings().Bool(TSettingKey::Keyboard) || e->text().isEmpty()) return false;
    const auto answer = AnswerOfKey(e->text().at(0).unicode());
    if (!answer) return false;
    // The character may stand for an answer this menu does not have, for example the tenth in a
    // menu of nine. The loop then finds no key.
    for (TKeyButton* key : Keys())
        if (key->Tag == *answer) {
            FContext.Guarded([this, key] { KeyClick(key); });
            return true;
        }
    return session.Running();  // a key without an answer key is still the run's
}

// Sees key presses of the whole application and passes on those meant for this page. Returning
// true stops the press there, so a focused button or list does not act on it as well.
bool TTestPage::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys typed on this page; text fields elsewhere keep theirs.
    if (!w || (w != this && !isAncestorOf(w))) return false;
    // A text field that can be edited keeps its keys. Memo2 is read-only, so typing while it has
    // the focus still answers.
    if (qobject_cast<QPlainTextEdit*>(w) && !static_cast<QPlainTextEdit*>(w)->isReadOnly()) return false;
    return TypedKey(static_cast<QKeyEvent*>(e));
}

// Selects a row as a click would, which leads to Timer2Timer when the selection changes. An index
// outside the list is ignored.
void TTestPage::SelectMenu(int32_t index) {
    if (index < 0 || index >= ListBox3->count()) return;
    ListBox3->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    ListBox3->scrollToItem(ListBox3->item(index));
}

void TTestPage::CourseButtonClick(QObject*) {
    TMenuManager& menus = FContext.Stores().Menus();
    // Goes on at the highest step found among the menus, or at the first step when there is none
    // yet.
    SelectMenu(EnterCourseStep(menus, HighestCourseStep(menus).value_or(kCourseFirstStep)));
}

// Serves both step buttons; the sender decides between one step up and one down. A menu outside
// the course has no step and is ignored.
void TTestPage::StepButtonClick(QObject* Sender) {
    const int i = SelectedRow(ListBox3);
    if (i < 0 || FContext.Session->Running()) return;
    TMenuManager& menus = FContext.Stores().Menus();
    const auto step = CourseStepOf(menus.Menus(i));
    if (!step) return;
    const int32_t next = *step + (Sender == NextStepButton ? 1 : -1);
    // Checked here as well as in ShowCourse, so a step beyond either end is not entered whatever
    // the state of the buttons.
    if (next < kCourseFirstStep || next > kCourseLastStep) return;
    SelectMenu(EnterCourseStep(menus, next));
}

// Renews what depends on the stored runs: today's line and the course's gate. It also serves a
// change of day, since the count is taken for the clock's present local time.
void TTestPage::RecordsChange() {
    // The history may still be loading; its handover calls here again.
    if (FContext.Stores().RecordsLoading()) return;
    const TRecordManager& records = FContext.Stores().Records();
    const std::string today =
        TodayLine(TodayCount(records, FContext.Clock->LocalNow()), FContext.Settings().Int(TSettingKey::DailyGoal));
    TodayLabel->setText(FromUtf8(today));
    TodayLabel->setVisible(!today.empty());
    ShowCourse();
}

// Shows the step buttons and the gate for a course menu and hides them for others. Called whenever
// the selection, the records or the state of the run may have changed, since the buttons depend on
// all three.
void TTestPage::ShowCourse() {
    const int i = SelectedRow(ListBox3);
    const TMenuManager& menus = FContext.Stores().Menus();
    // The list and the stored menus can differ in length while they are being replaced, so the row
    // is checked against the menus before use.
    const auto step = i < 0 || i >= menus.Count() ? std::nullopt : CourseStepOf(menus.Menus(i));
    PreviousStepButton->setVisible(step.has_value());
    NextStepButton->setVisible(step.has_value());
    GateLabel->setVisible(step.has_value());
    if (!step) return;
    const bool idle = !FContext.Session->Running();
    // Going back asks for no gate and no history, so it is decided before the test for loading. On
    // the first step there is nothing to go back to.
    PreviousStepButton->setEnabled(idle && *step > kCourseFirstStep);
    // The gate cannot be judged on half a history, so the next step stays shut until RecordsChange
    // calls here after loading.
    if (FContext.Stores().RecordsLoading()) {
        GateLabel->setText(tr("成績を読み込み中…"));
        NextStepButton->setEnabled(false);
        return;
    }
    // Read once and used for both the verdict and its wording, so the text cannot name other
    // limits than those applied.
    const TGateParams params = Gate();
    const TCourseGate gate = CourseGate(FContext.Stores().Records(), *step, FContext.Clock->LocalNow(), params);
    QStringList lines;
    lines << tr("和音コース %1 段階目").arg(*step);
    for (const std::string& line : GateLines(gate, params)) lines << FromUtf8(line);
    GateLabel->setText(lines.join('\n'));
    // Three conditions together: no run in progress, the gate passed, and a further step to go to.
    // On the last step the button stays disabled even with the gate passed.
    NextStepButton->setEnabled(idle && gate.Passed && *step < kCourseLastStep);
}
