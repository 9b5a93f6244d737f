// The test page: answer keys, chord playback, the peek button and the run.
#include "TestPage.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "ChordPlayer.h"
#include "Controls.h"
#include "DataStores.h"
#include "FlowLayout.h"
#include "KeyButton.h"
#include "RunSession.h"
#include "UiText.h"

int32_t PressedTag(int32_t tag) {
    int32_t n = tag / 65536 + 1;
    if (n > 32767) n = 0;
    return n * 65536 + (tag & 65535);
}
int32_t TagAnswer(int32_t tag) { return tag & 65535; }
int32_t TagPresses(int32_t tag) { return tag / 65536; }

TTestPage::TTestPage(TPageContext& context, bool canning) : FContext(context) {
    FlowPanel1 = Place(new QWidget(this), 25, 15, 624, 186);
    FlowPanel1->setAutoFillBackground(true);
    QPalette panel = FlowPanel1->palette();
    panel.setColor(QPalette::Window, QColor(188, 215, 248));
    FlowPanel1->setPalette(panel);
    FlowPanel1->setFont(UiFont(13));
    auto* flow = new TFlowLayout(FlowPanel1);
    flow->setContentsMargins(16, 16, 16, 16);
    flow->setSpacing(0);

    ListBox3 = Place(new QListWidget(this), 25, 223, 128, 411);
    ListBox3->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox3->setAccessibleName("メニュー");
    Memo2 = Place(new QPlainTextEdit(this), 168, 224, 129, 410);
    Memo2->setReadOnly(true);
    Button3 = Place(new QPushButton("スタート", this), 311, 240, 143, 57);
    Button3->setFont(UiFont(31));
    Label2 = Place(new QLabel(this), 311, 312, 370, 150);
    Label2->setFont(UiFont(39));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    Button12 = Place(new QPushButton("かんにんぐ", this), 472, 240, 75, 25);
    Label3 = Place(new QLabel(this), 488, 280, 190, 20);
    Button12->setVisible(canning);
    Label3->setVisible(canning);
    ScrollBar1 = Place(new QScrollBar(Qt::Horizontal, this), 563, 266, 121, 17);
    ScrollBar1->setRange(0, 127);
    ScrollBar1->setPageStep(0);
    ScrollBar1->setValue(127);
    ScrollBar1->hide();
    Label5 = new QLabel("とっぷのーと", this);
    Label5->move(583, 243);
    Label5->hide();

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { FContext.Guarded([this] { Timer1Timer(Timer1); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { Button3Click(Button3); }); });
    connect(Button12, &QPushButton::clicked, this, [this] { FContext.Guarded([this] { Button12Click(Button12); }); });
    connect(ListBox3, &QListWidget::itemSelectionChanged, this,
            [this] { FContext.Guarded([this] { Timer2Timer(ListBox3); }); });
}

void TTestPage::MakeKies() {
    const QList<TKeyButton*> old = FlowPanel1->findChildren<TKeyButton*>(Qt::FindDirectChildrenOnly);
    for (auto it = old.rbegin(); it != old.rend(); ++it) delete *it;
    const TTrainingMenu* menu = FContext.Session->Trainer().Menu();
    if (!menu) return;
    const std::vector<std::string> names = menu->AnswerNameList();
    for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i) {
        auto* key = new TKeyButton(ModelText(names[i]), FlowPanel1);
        key->Tag = i;
        key->setFixedSize(90, 25);
        key->setFont(UiFont(10));
        connect(key, &QPushButton::clicked, this, [this, key] { FContext.Guarded([this, key] { KeyClick(key); }); });
        FlowPanel1->layout()->addWidget(key);
        key->show();
    }
}

void TTestPage::FollowRun() {
    if (const auto interval = FContext.Session->TickInterval())
        Timer1->start(*interval);
    else
        Timer1->stop();
}

void TTestPage::ShowStopped() {
    Timer1->stop();
    Button3->setText("スタート");
    ListBox3->setEnabled(true);
}

void TTestPage::KeyClick(QObject* Sender) {
    auto* key = qobject_cast<TKeyButton*>(Sender);
    if (!key) return;
    key->Tag = PressedTag(key->Tag);
    const int32_t i = TagAnswer(key->Tag);
    TRunSession& session = *FContext.Session;
    switch (session.Press(i)) {
        case TRunSession::TPress::Practice:
            PlayChord(session.Trainer().Menu()->GetAnswerChord(i, TagPresses(key->Tag)));
            break;
        case TRunSession::TPress::Dropped: break;
        case TRunSession::TPress::Taken: FollowRun(); break;
        case TRunSession::TPress::Finished:
            ShowStopped();
            FContext.Stores->AddRun(session.Record());
            break;
    }
}

void TTestPage::PlayChord(const TChord& c) { FContext.Player->Play(c, static_cast<uint8_t>(ScrollBar1->value())); }

void TTestPage::Button12Click(QObject*) {
    const TTrainer& trainer = FContext.Session->Trainer();
    const int32_t i = trainer.GetCorrectAnswerIndex();
    if (i >= 0) Label3->setText(ModelText(trainer.Menu()->GetAnswerNames(i)));
}

void TTestPage::Button3Click(QObject*) {
    TRunSession& session = *FContext.Session;
    if (session.Running()) {
        session.Stop();
        ShowStopped();
        return;
    }
    const int i = SelectedRow(ListBox3);
    TMenuManager& menus = FContext.Stores->Menus();
    switch (session.Start(i < 0 ? nullptr : &menus.Menus(i))) {
        case TRunSession::TStart::NoMenu: FContext.Beep(); return;
        case TRunSession::TStart::TooFewQuestions:
            FContext.Beep();
            Label2->setText(TRunSession::kTooFewQuestions);
            return;
        case TRunSession::TStart::Started: break;
    }
    Button3->setText("中止");
    ListBox3->setEnabled(false);
    MakeKies();
    Memo2->setPlainText(ModelText(session.Trainer().Menu()->Text()));
    FollowRun();
}

void TTestPage::Timer1Timer(QObject*) {
    const TRunSession::TTick tick = FContext.Session->Tick();
    PlayChord(tick.Play);
    if (!tick.Status.empty()) Label2->setText(FromUtf8(tick.Status));
    FollowRun();
}

void TTestPage::Timer2Timer(QObject*) {
    const int i = SelectedRow(ListBox3);
    if (i == Timer2Tag) return;
    Timer2Tag = i;
    if (i < 0) return;
    const TTrainingMenu& menu = FContext.Stores->Menus().Menus(i);
    Memo2->setPlainText(ModelText(menu.Text()));
    FContext.Session->Choose(menu);
    MakeKies();
}

void TTestPage::MenusChange() {
    ListBox3->clear();
    const TMenuManager& menus = FContext.Stores->Menus();
    for (int32_t i = 0; i < menus.Count(); ++i) ListBox3->addItem(ModelText(menus.Menus(i).Text()));
    Timer2Tag = -255;
}
