// The settings page: MIDI port, instrument and the guide text.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include "Controls.h"
#include "MTmain.h"
#include "Unit1.h"

namespace {

// One element per line of the guide: CreateSettingsPage joins them with line breaks, so an empty
// element shows as a blank line.
const char* const GuideText[] = {
    "操作手順",
    "・デバイスを選んで音色を選ぶ。ピアノがオススメ",
    "(ストレッチチューニングはまだ気にしなくて大丈夫。あとで矯正可能)",
    "",
    "・テストをする。",
    "",
    "・成績を見る。",
    "",
    "---------------------",
    "トレーニングの流れ",
    "・和音の転回形を覚える 12 * 3",
    "・単音のテストをする",
    "俺の場合毎日欠かさず練習して9ヶ月かかったので気長に。",
    "",
    "---------------------------------",
    "トレーニング てぃっぷす",
    "・まったく分からない問題で何回やっても無駄。入念にピアノで音を覚えてか",
    "らこのソフトで練習する",
    "・和音の転回形を覚えることが肝なんだけど。これは実はかなり難しいこと。",
    "最初まったく分からなくてもあきらめないで",
    "和音の転回形が全部覚えられれば単音は余裕",
    "・ちなみに最初のCの転回形を区別するのに、2ヶ月かかったwww",
    "・俺の場合だけど、毎日ピアノで和音の響きを想像 -> 弾いて確認っていうの",
    "を日に何度もやった(暇だった)",
    "そのときに、その和音が使われてる曲を思い浮かべて練習した。",
    "(アイマスのgo my way はEの第1転回形。みたいな感じで)",
    "・考えないでポチポチやってると、すぐに相対音感がでしゃばってくるから。",
    "集中しながらやる",
};

}  // namespace

// Builds the page's controls and keeps them in the form's members. It has to run before
// FormCreate, which fills ListBox1 with the ports and calls Button1Click.
void TForm1::CreateSettingsPage(QWidget* page) {
    ListBox1 = Place(new QListWidget(page), 15, 46, 186, 289);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setAccessibleName("MIDI 出力ポート");
    Button1 = Place(new QPushButton("変更", page), 232, 128, 76, 25);
    Edit1 = Place(new QLineEdit("0", page), 416, 46, 120, 25);
    Edit1->setAccessibleName("音色番号");
    Button6 = Place(new QPushButton("音色", page), 448, 77, 74, 27);
    Memo7 = Place(new QPlainTextEdit(page), 232, 192, 417, 457);
    Memo7->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList lines;
    for (const char* line : GuideText) lines << QString::fromUtf8(line);
    Memo7->setPlainText(lines.join('\n'));
    // Under the port list: why the chosen port would not open. The reasons are
    // long (every audio output tried), so the label gets the free column.
    PortStatus = Place(new QLabel(page), 15, 345, 186, 300);
    PortStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PortStatus->setWordWrap(true);
    PortStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PortStatus->setStyleSheet("color: #b00000;");

    // Each call puts its second control right after its first, so the calls form a chain and their
    // order matters.
    QWidget::setTabOrder(ListBox1, Button1);
    QWidget::setTabOrder(Button1, Edit1);
    QWidget::setTabOrder(Edit1, Button6);
    QWidget::setTabOrder(Button6, Memo7);

    // Guarded turns an exception from the handler into an error message, so that none escapes into
    // Qt's event loop.
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { Guarded([this] { Button6Click(Button6); }); });
}

// Opens the selected port. FormCreate also calls this at start-up, after trying to select the
// remembered port; with no row selected the device is left as it is.
void TForm1::Button1Click(QObject*) {
    const int row = SelectedRow(ListBox1);
    if (row < 0) return;
    // The row serves as the device number because FormCreate adds the names in the order of
    // dev->DeviceList(); sorting or filtering the list would break this.
    dev->SetDeviceID(row);
    if (dev->Open())
        PortStatus->clear();
    else
        PortStatus->setText(QString("「%1」を開けませんでした: %2")
                                .arg(ListBox1->item(row)->text(), QString::fromStdString(dev->OpenFailureReason())));
    // Runs whether or not the port opened, so a change of port also sends the instrument number
    // and plays a chord.
    Button6Click(nullptr);
}

// Sends the instrument number to channel 0 and plays a random chord to try it. The short sleep
// blocks the window's thread. Text that is not a whole number ends the call with nothing sent.
void TForm1::Button6Click(QObject*) {
    bool ok = false;
    const int p = Edit1->text().toInt(&ok);
    if (!ok) return;
    dev->Channels(0).PChange(static_cast<uint8_t>(p));
    TChord c;
    // Three separate draws from 48 to 71, so the same note can come up twice.
    for (int i = 0; i < 3; ++i) c.push_back(48 + MtRandomInt(24));
    // The synthesizer needs a moment to switch instruments before the chord.
    QThread::msleep(100);
    PlayChord(c);
}
