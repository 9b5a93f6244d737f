// The test page: answer keys, chord playback, the peek button and the run.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "Controls.h"
#include "FlowLayout.h"
#include "KeyButton.h"
#include "PageControl.h"
#include "Unit1.h"

namespace {

// The model holds menu texts and answer names in CP932, so they are converted here before a widget
// shows them.
QString ModelText(const std::string& cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

const char* const TooFewQuestions = "問題数が1未満のメニューは開始できません";

}  // namespace

// A key's tag packs two numbers: the answer index in the low 16 bits and the press count above
// them. Tag 3 becomes 65539 after one press, which splits back into answer 3 and 1 press. The
// count returns to 0 after 32767, because 32768 * 65536 would overflow int32_t.
int32_t PressedTag(int32_t tag) {
    int32_t n = tag / 65536 + 1;
    if (n > 32767) n = 0;
    return n * 65536 + (tag & 65535);
}
int32_t TagAnswer(int32_t tag) { return tag & 65535; }
int32_t TagPresses(int32_t tag) { return tag / 65536; }

void TForm1::CreateTestPage(QWidget* page) {
    FlowPanel1 = Place(new QWidget(page), 25, 15, 624, 186);
    FlowPanel1->setAutoFillBackground(true);
    QPalette panel = FlowPanel1->palette();
    panel.setColor(QPalette::Window, QColor(188, 215, 248));
    FlowPanel1->setPalette(panel);
    FlowPanel1->setFont(UiFont(13));
    auto* flow = new TFlowLayout(FlowPanel1);
    flow->setContentsMargins(16, 16, 16, 16);
    flow->setSpacing(0);

    ListBox3 = Place(new QListWidget(page), 25, 223, 128, 411);
    ListBox3->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox3->setAccessibleName("メニュー");
    Memo2 = Place(new QPlainTextEdit(page), 168, 224, 129, 410);
    Memo2->setReadOnly(true);
    Button3 = Place(new QPushButton("スタート", page), 311, 240, 143, 57);
    Button3->setFont(UiFont(31));
    Label2 = Place(new QLabel(page), 311, 312, 370, 150);
    Label2->setFont(UiFont(39));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    Button12 = Place(new QPushButton("かんにんぐ", page), 472, 240, 75, 25);
    Label3 = Place(new QLabel(page), 488, 280, 190, 20);
    ScrollBar1 = Place(new QScrollBar(Qt::Horizontal, page), 563, 266, 121, 17);
    // The value is sent as a note velocity by PlayChord, so it has to stay within MIDI's 0 to 127.
    ScrollBar1->setRange(0, 127);
    ScrollBar1->setPageStep(0);
    ScrollBar1->setValue(127);
    ScrollBar1->hide();
    Label5 = new QLabel("とっぷのーと", page);
    Label5->move(583, 243);
    Label5->hide();

    connect(Button3, &QPushButton::clicked, this, [this] { Guarded([this] { Button3Click(Button3); }); });
    connect(Button12, &QPushButton::clicked, this, [this] { Guarded([this] { Button12Click(Button12); }); });
    connect(ListBox3, &QListWidget::itemSelectionChanged, this, [this] { Guarded([this] { Timer2Timer(ListBox3); }); });
}

// Rebuilds the answer keys from the trainer's current menu, so Initialize has to come first. Keys
// are deleted at once, so this must not run inside a key's own click. KeyClick keeps to that: it
// calls Button3Click only during a run, where that takes the stopping branch.
void TForm1::MakeKies() {
    const QList<TKeyButton*> old = FlowPanel1->findChildren<TKeyButton*>(Qt::FindDirectChildrenOnly);
    for (auto it = old.rbegin(); it != old.rend(); ++it) delete *it;
    const TTrainingMenu* menu = trainer->Menu();
    if (!menu) return;
    const std::vector<std::string> names = menu->AnswerNameList();
    for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i) {
        auto* key = new TKeyButton(ModelText(names[i]), FlowPanel1);
        // The bare index means a press count of 0, so a rebuilt key starts counting afresh.
        key->Tag = i;
        key->setFixedSize(90, 25);
        key->setFont(UiFont(10));
        connect(key, &QPushButton::clicked, this, [this, key] { Guarded([this, key] { KeyClick(key); }); });
        FlowPanel1->layout()->addWidget(key);
        key->show();
    }
}

void TForm1::KeyClick(QObject* Sender) {
    auto* key = qobject_cast<TKeyButton*>(Sender);
    if (!key) return;
    key->Tag = PressedTag(key->Tag);
    const int32_t i = TagAnswer(key->Tag);
    if (Timer1Enabled) {
        // A press while no chord waits for its answer is dropped.
        if (trainer->Current() < 0 || Timer1Tag != 1) return;
        // A true result ends the run: Button3Click sees Timer1Enabled set and stops, then the
        // record is stored. The history is loaded before the new record is added.
        if (trainer->Answer(i)) {
            Button3Click(nullptr);
            EnsureRecordsLoaded();
            manager->AddRecord(trainer->Rec());
            SaveRecords();
        }
        Timer1Tag = 0;
        // Button3Click may just have cleared the flag; only a run still going gets its next chord.
        if (Timer1Enabled) Timer1->start();
        return;
    }
    // Outside a run the key plays its own answer. The tag was raised above, so the first press
    // passes 1.
    PlayChord(trainer->Menu()->GetAnswerChord(i, TagPresses(key->Tag)));
}

void TForm1::PlayChord(const TChord& c) {
    // max_element returns end() for an empty chord, which must not be dereferenced.
    if (c.empty()) return;
    const int32_t top = *std::max_element(c.begin(), c.end());
    dev->AllSoundOff();
    TMidiChannel& ch = dev->Channels(0);
    for (int32_t note : c) {
        // The highest note sounds at full velocity and the others at the slider's value: with 60,
        // 64, 67 and the slider at 40, 67 gets 127 and the rest 40.
        ch.NoteOn(static_cast<uint8_t>(note), static_cast<uint8_t>(note == top ? 127 : ScrollBar1->value()));
        ch.NoteOffDelayed(300, static_cast<uint8_t>(note));
    }
}

void TForm1::Button12Click(QObject*) {
    const int32_t i = trainer->GetCorrectAnswerIndex();
    if (i >= 0) Label3->setText(ModelText(trainer->Menu()->GetAnswerNames(i)));
}

void TForm1::Button3Click(QObject*) {
    // Timer1Enabled marks the run itself, not the timer, which also stands still while a question
    // waits for its answer.
    if (Timer1Enabled) {
        Timer1Enabled = false;
        Timer1->stop();
        Button3->setText("スタート");
        ListBox3->setEnabled(true);
        return;
    }
    const int i = SelectedRow(ListBox3);
    if (i < 0) {
        Beep();
        return;
    }
    if (menus->Menus(i).Len() < 1) {
        Beep();
        Label2->setText(TooFewQuestions);
        return;
    }
    // Initialize can still refuse a menu (questions without chords): then the
    // page must not be left looking like a run.
    trainer->Initialize(menus->Menus(i));
    Button3->setText("中止");
    ListBox3->setEnabled(false);
    MakeKies();
    Timer1Tag = 0;
    Memo2->setPlainText(ModelText(trainer->Menu()->Text()));
    // This interval paces the lead-in only; Timer1Timer shortens it at the first question.
    Timer1->setInterval(500);
    Timer1Enabled = true;
    Timer1->start();
}

// Each tick plays the current chord. Negative positions are the lead-in, answered here with 0 and
// no key press; from 0 on, Timer1Tag becomes 1 and KeyClick has to restart the timer.
void TForm1::Timer1Timer(QObject*) {
    if (Timer1Tag == 1) {
        Timer1->stop();
        return;
    }
    PlayChord(trainer->GetChord());
    if (trainer->Current() < -3) {
        Label2->setText("くりあたいむ");
        trainer->Answer(0);
    } else if (trainer->Current() < 0) {
        Label2->setText("そろそろ開始");
        trainer->Answer(0);
    } else {
        // From here on the next chord follows an answer almost at once.
        Timer1->setInterval(1);
        Timer1Tag = 1;
        // Nothing to do until the answer, which starts the timer again.
        Timer1->stop();
        Label2->setText(QString("%1 / %2 問目").arg(trainer->Current() + 1).arg(trainer->Rec().NumRecords()));
    }
}

void TForm1::Timer2Timer(QObject*) {
    const int i = SelectedRow(ListBox3);
    // Without this check, selecting the same row again would reset the trainer and rebuild the
    // keys.
    if (i == Timer2Tag) return;
    Timer2Tag = i;
    if (i < 0) return;
    Memo2->setPlainText(ModelText(menus->Menus(i).Text()));
    trainer->Initialize(menus->Menus(i));
    MakeKies();
}

void TForm1::MenusChange(void*) {
    ListBox3->clear();
    if (ListBox4) ListBox4->clear();
    for (int32_t i = 0; i < menus->Count(); ++i) {
        const QString text = ModelText(menus->Menus(i).Text());
        // Rows follow the store's order, since Button3Click and Timer2Timer use the row as the
        // menu index.
        ListBox3->addItem(text);
        if (ListBox4) ListBox4->addItem(text);
    }
    // No row has this number, so the next selection counts as new even at the same row as before.
    Timer2Tag = -255;
    Timer3Tag = -255;
}

// The page can't be left while a run is on.
void TForm1::PageControl1Changing(QObject*, bool& AllowChange) { AllowChange = !Timer1Enabled; }
