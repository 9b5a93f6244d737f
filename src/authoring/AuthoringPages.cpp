// The authoring pages: the menu editor and the two generator pages. The
// handlers only read fields and write lines; the grammar, the menu text form
// and the generators are the pure functions of MenuText.h and Generators.h.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Controls.h"
#include "Generators.h"
#include "MenuText.h"
#include "Unit1.h"

namespace {

// Widgets hold QString and the model takes std::string; both helpers convert through UTF-8, so
// Japanese titles and note names survive the trip in either direction.
std::string Utf8(const QString& s) { return s.toStdString(); }
QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

// Newlines go only between lines, so an empty list gives an empty string and the last line has no
// trailing break.
QString JoinLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << FromUtf8(line);
    return text.join('\n');
}

// A fresh output starts at its first line, where the reader begins.
void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) { memo->setPlainText(JoinLines(lines)); }

// appendPlainText starts a new paragraph by itself, so even an empty text would leave a blank line
// in the memo; hence the check.
void AppendLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    if (!lines.empty()) memo->appendPlainText(JoinLines(lines));
}

QLabel* PlaceLabel(QLabel* label, int left, int top) {
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

// Builds the widgets at fixed positions and wires them to their handlers. Each widget is parented
// to the page it sits on, which owns it; the members are plain pointers and stay null until this
// has run, so no handler may be called earlier.
void TForm1::CreateAuthoringPages(QWidget* editor, QWidget* helper1, QWidget* helper2) {
    ListBox4 = Place(new QListWidget(editor), 48, 25, 137, 473);
    ListBox4->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox4->setAccessibleName("メニュー");
    Button4 = Place(new QPushButton("ついか", editor), 209, 56, 74, 24);
    Button5 = Place(new QPushButton("さくじょ", editor), 209, 96, 74, 25);
    Label4 = PlaceLabel(new QLabel("問題数", editor), 209, 264);
    Edit2 = Place(new QLineEdit(editor), 209, 287, 89, 25);
    Edit2->setAccessibleName("問題数");
    Memo3 = Place(new QPlainTextEdit(editor), 312, 25, 329, 113);
    Memo3->setAccessibleName("タイトル");
    Memo3->setPlaceholderText("タイトル (メニューの説明)");
    Memo4 = Place(new QPlainTextEdit(editor), 312, 151, 329, 347);
    Memo4->setAccessibleName("和音の行");
    Memo4->setPlaceholderText("1行に1つの和音\n60, 64, 67 : ドミソ4");
    // With wrapping off, one row on screen is exactly one chord line, however long its text.
    Memo4->setLineWrapMode(QPlainTextEdit::NoWrap);

    Button2 = Place(new QPushButton("たんおん", helper1), 63, 32, 76, 25);
    Button7 = Place(new QPushButton("わおんのとっぷ", helper1), 152, 32, 113, 25);
    Button8 = Place(new QPushButton("わおんのるーと", helper1), 271, 32, 113, 25);
    Button9 = Place(new QPushButton("学習用和音", helper1), 400, 32, 89, 25);
    Button10 = Place(new QPushButton("CFGの転回形", helper1), 495, 32, 105, 25);
    Memo5 = Place(new QPlainTextEdit(helper1), 48, 80, 569, 506);

    Label1 = PlaceLabel(new QLabel("最低音、最高音、ルート", helper2), 216, 16);
    Button11 = Place(new QPushButton("メジャーコード", helper2), 88, 39, 91, 25);
    Edit3 = Place(new QLineEdit(helper2), 208, 39, 121, 25);
    Edit3->setAccessibleName("最低音");
    Edit4 = Place(new QLineEdit(helper2), 335, 39, 121, 25);
    Edit4->setAccessibleName("最高音");
    Edit5 = Place(new QLineEdit(helper2), 462, 39, 121, 25);
    Edit5->setAccessibleName("ルート");
    Memo6 = Place(new QPlainTextEdit(helper2), 54, 96, 529, 481);

    // Wraps each handler in Guarded, so an exception such as a refused menu ends in an error box.
    // The button is passed on as Sender, which Button7Click needs to tell its two buttons apart.
    auto onClick = [this](QPushButton* button, void (TForm1::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { Guarded([this, button, handler] { (this->*handler)(button); }); });
    };
    onClick(Button4, &TForm1::Button4Click);
    onClick(Button5, &TForm1::Button5Click);
    onClick(Button2, &TForm1::Button2Click);
    onClick(Button7, &TForm1::Button7Click);
    onClick(Button8, &TForm1::Button7Click);
    onClick(Button9, &TForm1::Button9Click);
    onClick(Button10, &TForm1::Button10Click);
    onClick(Button11, &TForm1::Button11Click);
    connect(ListBox4, &QListWidget::itemSelectionChanged, this, [this] { Guarded([this] { Timer3Timer(ListBox4); }); });
}

// Copies the selected menu into the edit fields, but only when the index differs from the one seen
// last. The tag is stored before the check for "no selection", so clearing the selection and
// choosing the same row again reloads the fields. Clearing alone leaves their text in place.
void TForm1::Timer3Timer(QObject*) {
    const int i = SelectedRow(ListBox4);
    if (i == Timer3Tag) return;
    Timer3Tag = i;
    if (i < 0) return;
    const TMenuText text = MenuToText(menus->Menus(i));
    Memo3->setPlainText(FromUtf8(text.Title));
    Edit2->setText(FromUtf8(text.Count));
    Memo4->setPlainText(FromUtf8(text.Lines));
}

void TForm1::Button4Click(QObject*) {
    // A refused menu throws before the store is touched; the fields keep their
    // text either way, so it can be corrected and added again.
    menus->Add(MenuFromText({Utf8(Memo3->toPlainText()), Utf8(Edit2->text()), Utf8(Memo4->toPlainText())}));
}

// Without a selection nothing happens. Only the store is changed here; ListBox4 is not touched.
void TForm1::Button5Click(QObject*) {
    const int i = SelectedRow(ListBox4);
    if (i >= 0) menus->Delete(i);
}

void TForm1::Button2Click(QObject*) { ShowLines(Memo5, SingleNoteLines()); }

// Button7 and Button8 share this handler. -1 builds each chord downwards, so the named note is its
// top; +1 builds upwards from it. For note 60 and the distances 3 and 7 that gives 60, 57, 53 or
// 60, 63, 67.
void TForm1::Button7Click(QObject* Sender) { ShowLines(Memo5, ChordShapeLines(Sender == Button7 ? -1 : +1)); }

void TForm1::Button9Click(QObject*) { ShowLines(Memo5, LearningChordLines()); }

// Adds below what Memo5 already holds, while the other generators of this page replace it.
void TForm1::Button10Click(QObject*) { AppendLines(Memo5, TriadInversionLines()); }

// All three fields are read and the lines made before Memo6 is written, so an exception on the way
// leaves the earlier output standing.
void TForm1::Button11Click(QObject*) {
    const int32_t lo = FieldToInt("最低音", Utf8(Edit3->text()));
    const int32_t hi = FieldToInt("最高音", Utf8(Edit4->text()));
    const int32_t root = FieldToInt("ルート", Utf8(Edit5->text()));
    ShowLines(Memo6, MajorChordLines(lo, hi, root));
}
