// The settings page: MIDI port, instrument and the guide text.
#include "SettingsPage.h"

#include <algorithm>
#include <vector>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

#include "SettingsGuide.h"
#include "Autostart.h"
#include "OutputCheck.h"
#include "PracticeDayKeeper.h"
#include <QInputDialog>
#include "ChordPlayer.h"
#include "TodayCount.h"
#include "Controls.h"
#include "MTmain.h"
#include "GmInstruments.h"
#include "SoundFonts.h"
#include "SynthPort.h"
#include "Reminders.h"
#include "Translation.h"
#include "UiText.h"
#include "uMidi.h"

namespace {

// The soundfont list's last item, which asks for a file.
const char* const FromFileMark = "*file";

}  // namespace

// The limits come from the setting's definition, so the box cannot hold a number outside them; Qt
// clamps a setValue that goes beyond. The caller places the box in a layout and lists it in
// Bindings to have it stored.
QSpinBox* TSettingsPage::NumberBox(TSettingKey key, const QString& unit, const QString& name) {
    auto* box = new QSpinBox(this);
    box->setRange(SettingDef(key).Min, SettingDef(key).Max);
    box->setSuffix(unit);
    box->setAccessibleName(name);
    return box;
}

// Works in stages that depend on each other: controls, layout, tab order, then signals and stored
// values, and last the subscriptions. The learner list and the guide stay empty until Fill, and
// the port list until ShowPorts.
TSettingsPage::TSettingsPage(TPageContext& context) : FContext(context) {
    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setAccessibleName(tr("MIDI 出力ポート"));
    ListBox1->setMinimumSize(186, 160);
    ListBox1->setMaximumWidth(260);
    Button1 = new QPushButton(tr("変更"), this);
    Button1->setMinimumSize(76, 25);
    Edit1 = new QLineEdit("0", this);
    Edit1->setAccessibleName(tr("音色番号"));
    Edit1->setFixedWidth(120);
    InstrumentName = new QLabel(this);
    InstrumentName->setAccessibleName(tr("音色の名前"));
    // Room for the longest name, so that none is broken inside a word.
    // Measured on the few longest names only: shaping all 128 costs start-up time.
    std::vector<QString> names;
    for (int program = 0; program < 128; ++program) names.push_back(FromUtf8(std::string(GmInstrumentName(program))));
    // Only the first six places are put in order, longest first by number of characters. That is
    // not the same as width in pixels, so the loop below measures all six and keeps the widest.
    std::partial_sort(names.begin(), names.begin() + 6, names.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
    int widest = 0;
    for (int i = 0; i < 6; ++i) widest = std::max(widest, InstrumentName->fontMetrics().horizontalAdvance(names[i]));
    InstrumentName->setMinimumWidth(widest);
    Button6 = new QPushButton(tr("音色"), this);
    Button6->setMinimumSize(74, 27);
    PitchEdit = NumberBox(TSettingKey::Pitch, " Hz", tr("基準の音の高さ (A4)"));
    for (int hz : {440, 442, 443}) {
        auto* b = new QPushButton(QString::number(hz), this);
        b->setAccessibleName(QString("A4 = %1 Hz").arg(hz));
        // The button only moves the spin box. Its valueChanged signal then tunes the device and
        // stores the setting, and when the box already shows this number nothing is emitted and
        // nothing happens.
        connect(b, &QPushButton::clicked, this, [this, hz] { PitchEdit->setValue(hz); });
        PitchButtons << b;
    }
    SoundFontBox = new QComboBox(this);
    SoundFontBox->setAccessibleName(tr("音色ファイル"));
    // A long file name is shortened in the box (whole in its list) rather than widen the page.
    SoundFontBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SoundFontBox->setMinimumContentsLength(24);
    SoundFontStatus = new QLabel(this);
    SoundFontStatus->setWordWrap(true);
    SoundFontStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SoundFontStatus->setStyleSheet("color: #b00000;");
    SoundFontStatus->hide();
    Memo7 = new QPlainTextEdit(this);
    Memo7->setAccessibleName(tr("使い方"));
    Memo7->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo7->setReadOnly(true);
    Memo7->setMinimumSize(417, 200);  // the guide's lines are broken for this width
    // Under the port list: why the chosen port would not open. The reasons are
    // long (every audio output tried), so the label gets the free column.
    PortStatus = new QLabel(this);
    PortStatus->setAccessibleName(tr("ポートの状態"));
    PortStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PortStatus->setWordWrap(true);
    PortStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PortStatus->setStyleSheet("color: #b00000;");
    PortStatus->setMinimumWidth(186);
    PortStatus->setMaximumWidth(260);
    FeedbackCheck = new QCheckBox(tr("答えるたびに正誤を示す"), this);
    KeyboardCheck = new QCheckBox(tr("キーボードで答える (1〜0, -, ^)"), this);
    SummaryCheck = new QCheckBox(tr("終わりに結果を出す"), this);
    ColoursCheck = new QCheckBox(tr("答えのキーに和音の色をつける (右クリックで色を変える)"), this);
    WeightedCheck = new QCheckBox(tr("まちがえやすい和音を多めに出す"), this);
    ChildCheck = new QCheckBox(tr("この学習者はこどもモードで始める"), this);
    ChildNamesCheck = new QCheckBox(tr("旗に名前を出す"), this);
    GatePercentEdit = NumberBox(TSettingKey::GatePercent, " %", tr("次の和音へ進む正答率"));
    GateDaysEdit = NumberBox(TSettingKey::GateDays, tr(" 日"), tr("次の和音までの日数"));
    DailyGoalEdit = NumberBox(TSettingKey::DailyGoal, tr(" 回"), tr("1日の目標"));
    ReminderEdit = new QLineEdit(this);
    ReminderEdit->setAccessibleName(tr("練習の時刻"));
    ReminderEdit->setPlaceholderText(tr("例: 08:00, 12:00, 16:00, 19:00"));
    ReminderStatus = new QLabel(this);
    ReminderStatus->setAccessibleName(tr("練習の時刻について"));
    ReminderStatus->setWordWrap(true);
    ReminderStatus->setStyleSheet("color: #b00000;");
    ReminderStatus->hide();
    AutostartCheck = new QCheckBox(tr("ログイン時に起動して待つ"), this);
    LanguageBox = new QComboBox(this);
    // The languages are named in their own language, so each can be found whatever is shown.
    LanguageBox->addItem(tr("自動"), QString("auto"));
    LanguageBox->addItem(QString("日本語"), QString("ja"));
    LanguageBox->addItem(QString("English"), QString("en"));
    LanguageBox->setAccessibleName(tr("表示言語"));
    LanguageNote = new QLabel(tr("次に起動したときから、この言語で表示します。"), this);
    LanguageNote->setWordWrap(true);
    LanguageNote->hide();

    LearnerList = new QListWidget(this);
    LearnerList->setAccessibleName(tr("学習者"));
    LearnerList->setSelectionMode(QAbstractItemView::SingleSelection);
    LearnerList->setMinimumHeight(90);
    SwitchLearnerButton = new QPushButton(tr("この学習者にする"), this);
    AddLearnerButton = new QPushButton(tr("追加…"), this);
    RenameLearnerButton = new QPushButton(tr("名前を変える…"), this);
    RemoveLearnerButton = new QPushButton(tr("外す…"), this);
    LearnerStatus = new QLabel(this);
    LearnerStatus->setWordWrap(true);
    LearnerStatus->setMaximumWidth(260);
    LearnerStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The port column on the left; instrument, switches and the guide on the
    // right, the guide taking what room is left. A window too short for all
    // of it scrolls the page.
    auto* content = new QWidget;
    auto* page = new QHBoxLayout(content);
    page->setContentsMargins(15, 46, 15, 15);
    page->setSpacing(30);
    // Nested layouts take the page's wide column gap unless told otherwise.
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(ListBox1, 3);
    left->addWidget(PortStatus, 2);
    left->addSpacing(12);
    left->addWidget(new QLabel(tr("学習者"), this));
    left->addWidget(LearnerList, 2);
    auto* learnerButtons = new QGridLayout;
    learnerButtons->addWidget(SwitchLearnerButton, 0, 0, 1, 2);
    learnerButtons->addWidget(AddLearnerButton, 1, 0);
    learnerButtons->addWidget(RenameLearnerButton, 1, 1);
    learnerButtons->addWidget(RemoveLearnerButton, 2, 0);
    left->addLayout(learnerButtons);
    left->addWidget(LearnerStatus);
    page->addLayout(left);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* instrument = new QGridLayout;
    instrument->addWidget(Edit1, 0, 1);
    instrument->addWidget(InstrumentName, 0, 2);
    instrument->addWidget(Button6, 1, 1, Qt::AlignHCenter);
    instrument->addWidget(Button1, 2, 0, 1, 3, Qt::AlignLeft);
    instrument->setColumnStretch(0, 1);
    instrument->setColumnStretch(2, 1);
    right->addLayout(instrument);
    auto* sound = new QGridLayout;
    sound->addWidget(new QLabel(tr("基準の音の高さ (A4)"), this), 0, 0);
    sound->addWidget(PitchEdit, 0, 1);
    auto* usual = new QHBoxLayout;
    for (QPushButton* b : PitchButtons) usual->addWidget(b);
    sound->addLayout(usual, 0, 2);
    auto* pitchNote =
        new QLabel(tr("内蔵シンセサイザーにはすぐに効きます。外部の MIDI 音源にはマスターチューニングとして送ります。"
                      "受け取らない楽器は、その楽器のチューニングのままです。"),
                   this);
    pitchNote->setWordWrap(true);
    sound->addWidget(pitchNote, 1, 0, 1, 3);
    sound->addWidget(new QLabel(tr("内蔵シンセサイザーの音色ファイル"), this), 2, 0);
    sound->addWidget(SoundFontBox, 2, 1, 1, 2);
    sound->addWidget(SoundFontStatus, 3, 0, 1, 3);
    sound->setColumnStretch(2, 1);
    right->addLayout(sound);
    for (QCheckBox* box : Switches()) right->addWidget(box);
    auto* course = new QGridLayout;
    course->addWidget(new QLabel(tr("和音コース: 次の和音へ進む正答率 (最近100回)"), this), 0, 0);
    course->addWidget(GatePercentEdit, 0, 1);
    course->addWidget(new QLabel(tr("同じ段階で続ける日数"), this), 1, 0);
    course->addWidget(GateDaysEdit, 1, 1);
    course->addWidget(new QLabel(tr("1日の目標 (0 で表示しない)"), this), 2, 0);
    course->addWidget(DailyGoalEdit, 2, 1);
    auto* note = new QLabel(tr("元の方法では、間違いなしで次の和音へ進みます。"), this);
    note->setWordWrap(true);
    course->addWidget(note, 3, 0, 1, 2);
    course->addWidget(new QLabel(tr("練習の時刻 (この時刻に通知する)"), this), 4, 0, 1, 2);
    course->addWidget(ReminderEdit, 5, 0, 1, 2);
    course->addWidget(ReminderStatus, 6, 0, 1, 2);
    course->addWidget(AutostartCheck, 7, 0, 1, 2);
    course->addWidget(new QLabel(tr("表示言語"), this), 8, 0);
    course->addWidget(LanguageBox, 8, 1);
    course->addWidget(LanguageNote, 9, 0, 1, 2);
    course->setColumnStretch(0, 1);
    right->addLayout(course);
    right->addSpacing(8);
    // Both the size policy and the stretch given to addWidget favour the guide, so extra height
    // goes to it and not to the rows of settings above.
    QSizePolicy grow = Memo7->sizePolicy();
    grow.setVerticalStretch(1);
    Memo7->setSizePolicy(grow);
    right->addWidget(Memo7, 1);
    page->addLayout(right, 1);
    Scroll = new QScrollArea(this);
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidgetResizable(true);
    // The scroll area takes ownership of content, which was made without a parent. The controls
    // were made as children of the page, but adding them to layouts under content moves them to
    // it, and so they scroll together.
    Scroll->setWidget(content);
    // The tab page's own background, as before the page scrolled.
    Scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, because that call turns on autoFillBackground for the widget
    // it is given.
    content->setAutoFillBackground(false);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(Scroll);

    // Each call puts its second widget right after its first, so the chain is built from front to
    // back. A new control goes in by linking it to the one before it and to the one after it.
    QWidget::setTabOrder(ListBox1, Button1);
    QWidget::setTabOrder(Button1, Edit1);
    QWidget::setTabOrder(Edit1, Button6);
    QWidget::setTabOrder(Button6, PitchEdit);
    QWidget* previous = PitchEdit;
    // The comma expression moves previous along with the loop. Afterwards it is the last pitch
    // button, to which the soundfont box is linked.
    for (QPushButton* b : PitchButtons) QWidget::setTabOrder(previous, b), previous = b;
    QWidget::setTabOrder(previous, SoundFontBox);
    QWidget::setTabOrder(SoundFontBox, FeedbackCheck);
    QWidget::setTabOrder(FeedbackCheck, KeyboardCheck);
    QWidget::setTabOrder(KeyboardCheck, SummaryCheck);
    QWidget::setTabOrder(SummaryCheck, ColoursCheck);
    QWidget::setTabOrder(ColoursCheck, WeightedCheck);
    QWidget::setTabOrder(WeightedCheck, ChildCheck);
    QWidget::setTabOrder(ChildCheck, ChildNamesCheck);
    QWidget::setTabOrder(ChildNamesCheck, GatePercentEdit);
    QWidget::setTabOrder(GatePercentEdit, GateDaysEdit);
    QWidget::setTabOrder(GateDaysEdit, DailyGoalEdit);
    QWidget::setTabOrder(DailyGoalEdit, ReminderEdit);
    QWidget::setTabOrder(ReminderEdit, AutostartCheck);
    QWidget::setTabOrder(AutostartCheck, LanguageBox);
    QWidget::setTabOrder(LanguageBox, Memo7);

    // An entry that Program refuses shows the allowed range where the instrument's name would be.
    // The name follows every change of the text, but the sound and the stored number wait for
    // Button6.
    auto showName = [this] {
        const auto p = Program();
        InstrumentName->setText(p ? FromUtf8(std::string(GmInstrumentName(*p))) : tr("0〜127 の番号"));
    };
    connect(Edit1, &QLineEdit::textChanged, this, showName);
    // The field got its first text before the connection was made, so the name has to be shown
    // once by hand.
    showName();

    // The device first, then the setting (saving may fail; the pitch stays applied).
    connect(PitchEdit, &QSpinBox::valueChanged, this,
            [this](int hz) { FContext.Guarded([this, hz] { FContext.Device->SetReferencePitch(hz); }); });
    FillSoundFonts();
    // Qt emits activated only for a choice made by the user, so FillSoundFonts can set the index
    // without starting SoundFontChosen. It is also emitted when the current item is chosen again,
    // which currentIndexChanged would not do.
    connect(SoundFontBox, &QComboBox::activated, this,
            [this](int i) { FContext.Guarded([this, i] { SoundFontChosen(i); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { Button1Click(Button1); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { Button6Click(Button6); }); });
    BindSettings();
    // Qt emits editingFinished on Enter and when the field loses focus, so a half-typed time is
    // not judged at each key.
    connect(ReminderEdit, &QLineEdit::editingFinished, this,
            [this] { FContext.Guarded([this] { ReminderEditFinished(); }); });
    connect(AutostartCheck, &QCheckBox::toggled, this,
            [this](bool on) { FContext.Guarded([this, on] { AutostartToggled(on); }); });
    ShowSetting(TSettingKey::Reminders);
    ShowAutostart();
    // Set after textChanged is connected, so the name beside the field follows the stored number.
    Edit1->setText(QString::number(FContext.Settings().Int(TSettingKey::Program)));

    FListening += FContext.Learner->OnSettingChange.Subscribe([this](TSettingKey key) { ShowSetting(key); });
    FListening += FContext.Learner->OnLearnerOpened.Subscribe([this] {
        // Before the first paint the list waits for Fill: its bold line needs a font face of its own.
        if (FFilled) ShowLearners();
    });
    // Names another computer added to the list of learners.
    FListening += FContext.Learner->OnSyncNews.Subscribe([this](const TSyncNews& news) {
        // Nothing is lost by skipping the update before Fill, because Fill reads the names afresh
        // from the learner session.
        if (FFilled && !news.Learners.empty()) ShowLearners();
    });
    // The port's line says why a port would not open; an output that failed
    // later is said there too, and cleared when it is back.
    FListening += FContext.Output->OnCheck.Subscribe([this](const TOutputState& state) {
        // While no port is open the line is left alone, as it may hold the reason Button1Click
        // wrote there.
        if (!state.Open) return;
        if (!state.Problem.empty())
            PortStatus->setText(FromUtf8(state.Problem));
        else if (FOutputProblemShown)
            PortStatus->clear();
        // Remembers whether the last report on an open port had a problem. A good report clears
        // the line only when the one before it was bad, and otherwise leaves the text as it is.
        FOutputProblemShown = !state.Problem.empty();
    });
    // Connects a button to a member function with the usual guard. The inner lambdas copy action,
    // because learnerAction itself is gone when the constructor returns while the connections live
    // on.
    auto learnerAction = [this](QPushButton* button, void (TSettingsPage::*action)()) {
        connect(button, &QPushButton::clicked, this, [this, action] { FContext.Guarded([this, action] { (this->*action)(); }); });
    };
    learnerAction(SwitchLearnerButton, &TSettingsPage::SwitchClick);
    learnerAction(AddLearnerButton, &TSettingsPage::AddClick);
    learnerAction(RenameLearnerButton, &TSettingsPage::RenameClick);
    learnerAction(RemoveLearnerButton, &TSettingsPage::RemoveClick);
    connect(LearnerList, &QListWidget::itemDoubleClicked, this,
            [this] { FContext.Guarded([this] { SwitchClick(); }); });
}

// Does the work put off by the constructor, and does it once however often it is called. Setting
// FFilled also lets the subscriptions redraw the learner list from now on.
void TSettingsPage::Fill() {
    if (FFilled) return;
    FFilled = true;
    FillGuide();
    ShowLearners();
}

// Passes the session's present state to the overload that draws. Without profiles the list is
// still shown, but the four buttons under it are disabled.
void TSettingsPage::ShowLearners() {
    const TLearnerSession& l = *FContext.Learner;
    ShowLearners(l.Learners(), l.Learner(), l.Profiles() != nullptr);
}

// NameAsker, when set, answers in place of the dialog. A cancelled dialog gives a null string, and
// an empty entry counts the same, since the callers go on only with a name that is not empty.
QString TSettingsPage::AskName(const QString& title, const QString& text) {
    if (NameAsker) return NameAsker(title, text);
    bool ok = false;
    const QString name = QInputDialog::getText(window(), title, text, QLineEdit::Normal, QString(), &ok);
    return ok ? name : QString();
}

void TSettingsPage::SwitchClick() { SwitchLearner(SelectedLearner()); }

void TSettingsPage::AddClick() {
    const QString name = AskName(tr("学習者の追加"), tr("新しい学習者の名前:"));
    if (!name.isEmpty()) AddLearner(name);
}

void TSettingsPage::RenameClick() {
    // Read before the dialog opens. The dialog runs its own event loop, in which a sync may redraw
    // the list and move the selection, and the rename must still go to the learner named in the
    // question.
    const QString old = SelectedLearner();
    if (old.isEmpty()) return;
    const QString name = AskName(tr("名前を変える"), tr("「%1」の新しい名前:").arg(old));
    if (!name.isEmpty()) RenameLearner(old, name);
}

void TSettingsPage::RemoveClick() {
    const QString name = SelectedLearner();
    if (!name.isEmpty()) RemoveLearner(name);
}

// Turns the outcome of a learner change into a message and a yes or no. Only Done gives true.
// Unchanged and NoLearners give false without a word, so a caller cannot take false to mean that
// the user was told something.
bool TSettingsPage::ShowChange(const TLearnerChange& change) {
    using O = TLearnerChange::TOutcome;
    switch (change.Outcome) {
        case O::Done: return true;
        case O::Unchanged:
        case O::NoLearners: return false;
        case O::RunGoing:
            FContext.ShowError(
                tr("テスト中は学習者を切り替えられません。「中止」で止めるか、終わってから切り替えてください。"));
            return false;
        case O::FirstLearner:
            FContext.ShowError(tr("最初の学習者は削除できません。名前を変えることはできます。"));
            return false;
        case O::Refused: FContext.ShowError(FromUtf8(change.Message)); return false;
    }
    // Reached only for a value outside the listed outcomes. The switch has no default, so a
    // compiler that warns about unhandled enumerators can point to a new outcome here.
    return false;
}

// Gives true when the wanted learner is open afterwards, also when that was so already; then
// nothing is switched and LearnerSwitched is not emitted. The test compares the stored name at the
// index Find returns, not the text passed in.
bool TSettingsPage::SwitchLearner(const QString& name) {
    TLearnerSession& l = *FContext.Learner;
    if (!l.Profiles()) return false;
    if (const auto i = l.Profiles()->Find(ToUtf8(name)); i && l.Profiles()->Names()[*i] == l.Learner()) return true;
    if (!ShowChange(l.Switch(ToUtf8(name)))) return false;
    emit LearnerSwitched();
    return true;
}

// The list is redrawn only after a success. LearnerSwitched is not emitted here, so its listeners
// hear nothing of an added learner.
bool TSettingsPage::AddLearner(const QString& name) {
    if (!ShowChange(FContext.Learner->Add(ToUtf8(name)))) return false;
    ShowLearners();
    return true;
}

bool TSettingsPage::RenameLearner(const QString& name, const QString& newName) {
    const TLearnerChange change = FContext.Learner->Rename(ToUtf8(name), ToUtf8(newName));
    // Handled before ShowChange, whose text for a running test speaks of switching learners and
    // would not fit a rename.
    if (change.Outcome == TLearnerChange::TOutcome::RunGoing) {
        FContext.ShowError(tr("テスト中はこの学習者の名前を変えられません。"));
        return false;
    }
    const bool done = ShowChange(change);
    // Redrawn after a refusal too, so the list shows the names as the session holds them whatever
    // the outcome.
    ShowLearners();
    return done;
}

// The checks that need no answer come first: an unknown name ends quietly, and the first learner
// is refused before the user is asked to confirm. Index 0 in the profiles is that first learner.
bool TSettingsPage::RemoveLearner(const QString& name) {
    TLearnerSession& l = *FContext.Learner;
    if (!l.Profiles() || !l.Profiles()->Find(ToUtf8(name))) return false;
    if (*l.Profiles()->Find(ToUtf8(name)) == 0) return ShowChange({TLearnerChange::TOutcome::FirstLearner});
    if (!FContext.Confirm(
            tr("学習者「%1」を一覧から外しますか？\n記録は消さずに、別の名前のフォルダーに移して残します。").arg(name)))
        return false;
    // The outcome is still examined after the user has agreed, since the session may refuse, for
    // example because a test is running.
    const TLearnerChange change = l.Remove(ToUtf8(name));
    if (!ShowChange(change)) return false;
    // Without a set-aside name the status line keeps its earlier text.
    if (!change.SetAsideAs.empty())
        LearnerStatus->setText(tr("「%1」の記録は「%2」に残してあります。").arg(name, FromUtf8(change.SetAsideAs)));
    ShowLearners();
    return true;
}

void TSettingsPage::FillGuide() {
    // Filled only while empty, so a later call does not set the text again and throw the reader
    // back to the top.
    if (Memo7->document()->isEmpty()) Memo7->setPlainText(GuideText());
}

// Stores the times in their normal form, not as typed. An entry that cannot be read leaves the
// setting untouched and shows the hint until a readable one is entered or the setting is shown
// again.
void TSettingsPage::ReminderEditFinished() {
    const auto times = ParseReminderTimes(ToUtf8(ReminderEdit->text()));
    if (!times) {
        // The entry stays in the field to be mended; the kept times are unchanged.
        ReminderStatus->setText(
            tr("時刻は 08:00 のように 00:00〜23:59 で、いくつかあるときはコンマで区切って入れてください。"
               "この入力は保存していません。"));
        ReminderStatus->show();
        return;
    }
    ReminderStatus->hide();
    const std::string text = FormatReminderTimes(*times);
    // editingFinished also comes when the field is left unchanged, so the setting is written only
    // when the normal form differs from the kept text.
    if (text != FContext.Settings().Text(TSettingKey::Reminders)) FContext.Learner->Set(TSettingKey::Reminders, text);
    // Needed even when nothing was written, as the user may have typed the same times in another
    // form, and the field should show the kept one.
    ShowSetting(TSettingKey::Reminders);
}

// Catches the exception itself because the box has already changed by now. It is put back to the
// real state first, and then the message says whether turning on or turning off failed.
void TSettingsPage::AutostartToggled(bool on) {
    try {
        FContext.Day->SetStartsAtLogin(on);
    } catch (const std::exception& e) {
        ShowAutostart();
        FContext.ShowError(QString(on ? tr("ログイン時に起動する設定を書けませんでした。\n%1")
                                      : tr("ログイン時に起動する設定を消せませんでした。\n%1"))
                               .arg(FromModel(e)));
    }
}

void TSettingsPage::ShowAutostart() {
    // Without the blocker setChecked would emit toggled, and AutostartToggled would write the
    // login entry again merely because it was shown.
    const QSignalBlocker quiet(AutostartCheck);
    AutostartCheck->setChecked(FContext.Day->StartsAtLogin());
}

// The one table that ties a control to its setting. BindSettings uses it to store changes and
// ShowSetting to show them, so a row added here gets both. They know check boxes, spin boxes and
// combo boxes; a widget of another type would be passed over silently. SoundFont and Reminders are
// missing because they have handlers of their own.
QList<QPair<QWidget*, TSettingKey>> TSettingsPage::Bindings() const {
    return {{FeedbackCheck, TSettingKey::Feedback},     {KeyboardCheck, TSettingKey::Keyboard},
            {SummaryCheck, TSettingKey::Summary},       {ColoursCheck, TSettingKey::Colours},
            {WeightedCheck, TSettingKey::Weighted},     {ChildCheck, TSettingKey::Child},
            {ChildNamesCheck, TSettingKey::ChildNames}, {GatePercentEdit, TSettingKey::GatePercent},
            {GateDaysEdit, TSettingKey::GateDays},      {DailyGoalEdit, TSettingKey::DailyGoal},
            {LanguageBox, TSettingKey::Language},       {PitchEdit, TSettingKey::Pitch}};
}

void TSettingsPage::BindSettings() {
    for (const auto& [widget, key] : Bindings()) {
        // A lambda cannot capture a structured binding before C++20, so the key is copied into an
        // ordinary variable.
        const TSettingKey k = key;
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            connect(box, &QCheckBox::toggled, this,
                    [this, k](bool on) { FContext.Guarded([this, k, on] { FContext.Learner->Set(k, on); }); });
        else if (auto* field = qobject_cast<QSpinBox*>(widget))
            connect(field, &QSpinBox::valueChanged, this, [this, k](int v) {
                FContext.Guarded([this, k, v] { FContext.Learner->Set(k, static_cast<int32_t>(v)); });
            });
        else if (auto* choice = qobject_cast<QComboBox*>(widget))
            connect(choice, &QComboBox::currentIndexChanged, this, [this, k, choice](int i) {
                // What is stored is the item's data, such as "ja", and not its visible text. The
                // note is decided after Set, from the setting as it is then kept, so going back to
                // a choice that amounts to the language in use hides it again.
                FContext.Guarded([this, k, choice, i] {
                    FContext.Learner->Set(k, ToUtf8(choice->itemData(i).toString()));
                    // The pages keep the texts they were made with until the next start.
                    if (k == TSettingKey::Language)
                        LanguageNote->setVisible(ChooseLanguage(FContext.Settings().Text(k)) != LanguageInUse());
                });
            });
        // Shows the stored value once the connection exists. ShowSetting blocks the control's
        // signals, so this does not write the value back.
        ShowSetting(k);
    }
}

// Carries a value one way, from the settings to the control. A key without a control in Bindings,
// such as Program or Dev, falls through the loop without effect.
void TSettingsPage::ShowSetting(TSettingKey key) {
    // Treated apart because the kept path may have no item yet, and FillSoundFonts adds one when
    // it is missing.
    if (key == TSettingKey::SoundFont) {
        const QSignalBlocker quiet(SoundFontBox);
        FillSoundFonts();
        return;
    }
    if (key == TSettingKey::Reminders) {
        // The kept times as they are read, spaced for the eye.
        const auto times = ParseReminderTimes(FContext.Settings().Text(key));
        // Kept text that cannot be parsed is shown as an empty field.
        QString text = FromUtf8(FormatReminderTimes(times.value_or(std::vector<int32_t>{})));
        // The formatted text "08:00,12:00", for example, is shown as "08:00, 12:00".
        ReminderEdit->setText(text.replace(",", ", "));
        ReminderStatus->hide();
        return;
    }
    for (const auto& [widget, bound] : Bindings()) {
        if (bound != key) continue;
        // Stops the new value from being stored again through the connections of BindSettings. For
        // a combo box, findData gives -1 when no item has the kept text, and max(0, -1) then picks
        // row 0, the automatic choice in LanguageBox.
        const QSignalBlocker quiet(widget);
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            box->setChecked(FContext.Settings().Bool(key));
        else if (auto* field = qobject_cast<QSpinBox*>(widget))
            field->setValue(FContext.Settings().Int(key));
        else if (auto* choice = qobject_cast<QComboBox*>(widget))
            choice->setCurrentIndex(std::max(0, choice->findData(FromUtf8(FContext.Settings().Text(key)))));
    }
}

// The rows keep the order of DeviceList, and Button1Click passes the row to SetDeviceID. Sorting
// the list or leaving a port out would therefore open the wrong one.
void TSettingsPage::ShowPorts() {
    ListBox1->clear();
    // The list shows the built-in synthesizer's name translated; the kept name is the port's own.
    for (const std::string& name : FContext.Device->DeviceList()) {
        auto* item = new QListWidgetItem(
            name == TSynthPortService::Name ? UiTx("SynthPort", TSynthPortService::Name) : FromUtf8(name), ListBox1);
        // The port's own name is kept beside the visible text. PortNameAt reads it for comparing
        // and for storing, so neither depends on the language shown.
        item->setData(Qt::UserRole, FromUtf8(name));
    }
}

// Expects ShowPorts to have filled the list. The first name that matches, upper or lower case
// alike, is selected; when the remembered port is not there, the selection stays as it was.
void TSettingsPage::SelectRemembered() {
    const QString remembered = FromUtf8(FContext.Settings().Text(TSettingKey::Dev));
    for (int i = 0; i < ListBox1->count(); ++i)
        if (PortNameAt(i).compare(remembered, Qt::CaseInsensitive) == 0) {
            ListBox1->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            break;
        }
}

// Gives a null string when no row is selected.
QString TSettingsPage::SelectedPortName() const {
    const int row = SelectedRow(ListBox1);
    return row < 0 ? QString() : PortNameAt(row);
}

// The row must exist, because item returns null for any other and the result is used at once.
QString TSettingsPage::PortNameAt(int row) const { return ListBox1->item(row)->data(Qt::UserRole).toString(); }

// Opens the selected port. Sender tells who asked: with a null one the port is opened in the same
// way, but its name is not stored as the user's choice.
void TSettingsPage::Button1Click(QObject* Sender) {
    const int row = SelectedRow(ListBox1);
    if (row < 0) {
        // With nothing selected no port is touched, yet the output is still checked and the
        // listeners still get PortChange.
        FContext.Output->Check();
        emit PortChange();
        return;
    }
    TMidiDevice& dev = *FContext.Device;
    dev.SetDeviceID(row);
    // Pitch and soundfont are handed over before Open, so that the port starts with them.
    ApplySoundSettings();
    if (dev.Open())
        PortStatus->clear();
    else
        PortStatus->setText(
            tr("「%1」を開けませんでした: %2").arg(ListBox1->item(row)->text(), FromUtf8(dev.OpenFailureReason())));
    ShowOpenNotice();
    // What the user applies is kept at once, not only at exit; a file that
    // cannot be written is said, and the port stays applied.
    struct TAfter {
        TSettingsPage* Page;
        ~TAfter() {
            // Runs after a failed open as well. The null Sender sends the instrument to the port
            // without storing it and without complaining about a bad number in the field.
            Page->FContext.Output->Check();
            emit Page->PortChange();
            Page->Button6Click(nullptr);
        }
    } after{this};
    // The name is stored before the destructor of after runs. Should Set throw, the destructor
    // still does its three steps on the way out, and the exception goes on to the caller.
    if (Sender) FContext.Learner->Set(TSettingKey::Dev, ToUtf8(PortNameAt(row)));
}

// Reads the field afresh on each call. With surrounding blanks " 12 " gives 12, while an empty
// field, "abc", "-1" and "128" give nullopt.
std::optional<int> TSettingsPage::Program() const {
    bool ok = false;
    const int p = Edit1->text().trimmed().toInt(&ok);
    if (!ok || p < 0 || p > 127) return std::nullopt;
    return p;
}

// Plays a sample with the chosen instrument. A null Sender means the program asked and not the
// user: a bad number is then passed over in silence, and a good one is used but not stored.
void TSettingsPage::Button6Click(QObject* Sender) {
    const auto p = Program();
    if (!p) {
        // Said only when the user pressed 音色; at start-up a bad number just stays unsent.
        if (Sender) FContext.ShowError(tr("音色番号は 0〜127 の整数で入れてください。"));
        return;
    }
    TChord c;
    // Each note is drawn by itself, counting up from 48, and nothing here keeps two of them from
    // being the same.
    for (int i = 0; i < 3; ++i) c.push_back(48 + MtRandomInt(24));
    FContext.Player->PreviewInstrument(*p, c);
    // Stored after the preview, so the instrument is heard even when saving fails.
    if (Sender) FContext.Learner->Set(TSettingKey::Program, static_cast<int32_t>(*p));
}

// Rebuilds the list from nothing, which drops the user's selection; the current learner's line
// becomes the selected one if it is among the names.
void TSettingsPage::ShowLearners(const std::vector<std::string>& names, const std::string& current, bool editable) {
    LearnerList->clear();
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(FromUtf8(name), LearnerList);
        // The plain name is kept apart from the visible text, because the current learner's line
        // gets a suffix below that must not end up in a rename or a removal.
        item->setData(Qt::UserRole, FromUtf8(name));
        if (name == current) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setText(FromUtf8(name) + tr("（いまの学習者）"));
            LearnerList->setCurrentItem(item);
        }
    }
    // Only the buttons are disabled. A double click on a name still reaches SwitchLearner, which
    // returns false when there are no profiles.
    for (QPushButton* b : {SwitchLearnerButton, AddLearnerButton, RenameLearnerButton, RemoveLearnerButton})
        b->setEnabled(editable);
}

// Gives a null string when nothing is selected, which RenameClick and RemoveClick take as nothing
// to do.
QString TSettingsPage::SelectedLearner() const {
    const QList<QListWidgetItem*> items = LearnerList->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(Qt::UserRole).toString();
}

// ShowSetting fills the pitch box with its signals blocked, so the stored pitch does not reach the
// device that way. It is passed on here, before the port is opened.
void TSettingsPage::ApplySoundSettings() {
    FContext.Device->SetReferencePitch(FContext.Settings().Int(TSettingKey::Pitch));
    FContext.Device->SetSoundFont(FContext.Settings().Text(TSettingKey::SoundFont));
}

// Called after each attempt to open, successful or not. An empty notice hides the label, so an
// earlier one does not stay on the page.
void TSettingsPage::ShowOpenNotice() {
    const std::string notice = FContext.Device->OpenNotice();
    SoundFontStatus->setText(FromUtf8(notice));
    SoundFontStatus->setVisible(!notice.empty());
}

// Makes the list on the first call and on every call moves it to the kept file. The item data says
// what a choice means: a null string for automatic, a path for a file, and FromFileMark for the
// entry that asks for one.
void TSettingsPage::FillSoundFonts() {
    // Asking the folders takes a moment, and only once: the list is kept while the page lives.
    const QString kept = FromUtf8(FContext.Settings().Text(TSettingKey::SoundFont));
    if (SoundFontBox->count() == 0) {
        const auto installed = InstalledSoundFonts();
        SoundFontBox->addItem(installed.empty() ? tr("自動") : tr("自動（%1）").arg(FromUtf8(installed[0].Name)),
                              QString());
        for (const TSoundFontFile& f : installed) {
            SoundFontBox->addItem(FromUtf8(f.Name), FromUtf8(f.Path));
            SoundFontBox->setItemData(SoundFontBox->count() - 1, FromUtf8(f.Path), Qt::ToolTipRole);
        }
        SoundFontBox->addItem(tr("ファイルから選ぶ…"), QString(FromFileMark));
    }
    int at = SoundFontBox->findData(kept);
    if (at < 0) {
        // A file of the user's own, not in the soundfont folders.
        at = SoundFontBox->count() - 1;
        // Inserted just before the last item, so the one that asks for a file stays at the end.
        // With 4 items, at is 3: the new file takes index 3 and the asking item moves to 4.
        SoundFontBox->insertItem(at, QFileInfo(kept).completeBaseName(), kept);
        SoundFontBox->setItemData(at, kept, Qt::ToolTipRole);
    }
    SoundFontBox->setCurrentIndex(at);
}

// Takes the path from the item or from the file dialog, and then changes the device, the setting
// and the sounding synthesizer in that order.
void TSettingsPage::SoundFontChosen(int index) {
    QString path = SoundFontBox->itemData(index).toString();
    if (path == FromFileMark) {
        const QString kept = FromUtf8(FContext.Settings().Text(TSettingKey::SoundFont));
        path = QFileDialog::getOpenFileName(this, tr("音色ファイルを選ぶ"),
                                            kept.isEmpty() ? QString() : QFileInfo(kept).absolutePath(),
                                            tr("サウンドフォント (*.sf2 *.sf3)"));
        if (path.isEmpty()) {
            // The box already shows the item that asks for a file, and a cancelled dialog must not
            // leave it there.
            FillSoundFonts();  // back to what is kept
            return;
        }
        // Only a file picked in the dialog is tested here. The box is put back before the message
        // appears, so it does not show a file that was refused.
        if (const std::string problem = SoundFontProblem(ToUtf8(path)); !problem.empty()) {
            FillSoundFonts();
            FContext.ShowError(tr("「%1」は音色ファイルとして使えません（%2）。").arg(path, FromUtf8(problem)));
            return;
        }
    }
    // Choosing the file already in use ends here, without interrupting the synthesizer to open it
    // again.
    if (ToUtf8(path) == FContext.Settings().Text(TSettingKey::SoundFont)) return;
    // The synthesizer first; a settings file that cannot be written is said after.
    struct TAfter {
        TSettingsPage* Page;
        ~TAfter() { Page->ReopenSynth(); }
    } after{this};
    FContext.Device->SetSoundFont(ToUtf8(path));
    // The synthesizer is reopened by the destructor of after, once this call has ended. That
    // happens also when Set throws, so the new file is heard even if it could not be stored.
    FContext.Learner->Set(TSettingKey::SoundFont, ToUtf8(path));
}

// Opens the built-in synthesizer again so that it takes up the new soundfont. With another port in
// use, or none open, it returns at once and emits no PortChange.
void TSettingsPage::ReopenSynth() {
    TMidiDevice& dev = *FContext.Device;
    const auto& ports = dev.DeviceList();
    const int id = dev.DeviceID();
    // DeviceID is used as an index into the port list, so it is tested against both ends before
    // the name is read; the order of these conditions matters.
    if (!dev.IsOpen() || id < 0 || id >= int(ports.size()) || ports[size_t(id)] != TSynthPortService::Name) return;
    if (dev.Open())
        PortStatus->clear();
    else
        PortStatus->setText(tr("「%1」を開けませんでした: %2")
                                .arg(UiTx("SynthPort", TSynthPortService::Name), FromUtf8(dev.OpenFailureReason())));
    ShowOpenNotice();
    emit PortChange();
    Button6Click(nullptr);  // heard at once in the new soundfont
}
