// The authoring pages: the menu editor and the two generator pages. The
// handlers only read fields and write lines; the grammar, the menu text form
// and the generators are the pure functions of MenuText.h and Generators.h.
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "AuthoringPages.h"
#include "Controls.h"
#include "DataStores.h"
#include "Generators.h"
#include "MenuText.h"
#include "UiText.h"

namespace {

// Breaks go between lines only, so an empty list gives an empty text, and ShowLines then clears
// its memo.
QString JoinLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << FromUtf8(line);
    return text.join('\n');
}

// A fresh output starts at its first line, where the reader begins.
void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) { memo->setPlainText(JoinLines(lines)); }

// Appending an empty text would still add a blank line, hence the check.
void AppendLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    if (!lines.empty()) memo->appendPlainText(JoinLines(lines));
}

// The label takes its size from its text, so a longer translation is not cut off.
QLabel* PlaceLabel(QLabel* label, int left, int top) {
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Keeps a tall control at its design place and height, shorter only where
// its page is: then its bottom stays a margin above the page's, down to a
// least height.
class TFitHeight : public QObject {
public:
    // The design height is read here, so the control must already have its parent and its final
    // size. The control owns this object, which therefore lives exactly as long as it is needed.
    explicit TFitHeight(QWidget* control) : QObject(control), FControl(control), FDesign(control->height()) {
        control->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize && watched == FControl->parentWidget()) {
            // A control at y 80, designed 506 high, keeps 506 on a page of 598 or more, gets 308
            // on a page of 400, and stays at 100 on a page of 150, where only 58 would be left.
            const int room = FControl->parentWidget()->height() - FControl->y() - kMargin;
            FControl->resize(FControl->width(), std::clamp(room, kLeast, FDesign));
        }
        // The event is only watched, so the page still handles its own resize.
        return false;
    }

private:
    static constexpr int kMargin = 12, kLeast = 100;
    QWidget* FControl;
    int FDesign;
};

}  // namespace

// The controls are built first, then connected, and the list is filled last, since MenusChange
// needs ListBox4.
TAuthoringPages::TAuthoringPages(TPageContext& context, QWidget* editor, QWidget* helper1, QWidget* helper2)
    : QObject(editor), FContext(context) {
    ListBox4 = Place(new QListWidget(editor), 48, 25, 137, 473);
    ListBox4->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox4->setAccessibleName(tr("メニュー"));
    Button4 = Place(new QPushButton(tr("ついか"), editor), 209, 56, 74, 24);
    Button5 = Place(new QPushButton(tr("さくじょ"), editor), 209, 96, 74, 25);
    Label4 = PlaceLabel(new QLabel(tr("問題数"), editor), 209, 264);
    Edit2 = Place(new QLineEdit(editor), 209, 287, 89, 25);
    Edit2->setAccessibleName(tr("問題数"));
    Memo3 = Place(new QPlainTextEdit(editor), 312, 25, 329, 113);
    Memo3->setAccessibleName(tr("タイトル"));
    Memo3->setPlaceholderText(tr("タイトル (メニューの説明)"));
    Memo4 = Place(new QPlainTextEdit(editor), 312, 151, 329, 347);
    Memo4->setAccessibleName(tr("和音の行"));
    Memo4->setPlaceholderText(tr("1行に1つの和音\n60, 64, 67 : ドミソ4"));
    Memo4->setLineWrapMode(QPlainTextEdit::NoWrap);

    Button2 = Place(new QPushButton(tr("たんおん"), helper1), 63, 32, 76, 25);
    Button7 = Place(new QPushButton(tr("わおんのとっぷ"), helper1), 152, 32, 113, 25);
    Button8 = Place(new QPushButton(tr("わおんのるーと"), helper1), 271, 32, 113, 25);
    Button9 = Place(new QPushButton(tr("学習用和音"), helper1), 400, 32, 89, 25);
    Button10 = Place(new QPushButton(tr("CFGの転回形"), helper1), 495, 32, 105, 25);
    Memo5 = Place(new QPlainTextEdit(helper1), 48, 80, 569, 506);
    Memo5->setAccessibleName(tr("できた和音の行"));

    Label1 = PlaceLabel(new QLabel(tr("最低音、最高音、ルート"), helper2), 216, 16);
    Button11 = Place(new QPushButton(tr("メジャーコード"), helper2), 88, 39, 91, 25);
    Edit3 = Place(new QLineEdit(helper2), 208, 39, 121, 25);
    Edit3->setAccessibleName(tr("最低音"));
    Edit4 = Place(new QLineEdit(helper2), 335, 39, 121, 25);
    Edit4->setAccessibleName(tr("最高音"));
    Edit5 = Place(new QLineEdit(helper2), 462, 39, 121, 25);
    Edit5->setAccessibleName(tr("ルート"));
    Memo6 = Place(new QPlainTextEdit(helper2), 54, 96, 529, 481);
    Memo6->setAccessibleName(tr("できた和音の行"));

    // This comes after the controls are placed, because TFitHeight takes their present height as
    // the design height.
    for (QWidget* tall : {static_cast<QWidget*>(ListBox4), static_cast<QWidget*>(Memo4),
                          static_cast<QWidget*>(Memo5), static_cast<QWidget*>(Memo6)})
        new TFitHeight(tall);

    // Passes the clicked button on as the Sender, so that one handler can serve several buttons.
    // Each click runs inside Guarded, as a handler may throw, for example on a refused menu.
    auto onClick = [this](QPushButton* button, void (TAuthoringPages::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { FContext.Guarded([this, button, handler] { (this->*handler)(button); }); });
    };
    onClick(Button4, &TAuthoringPages::Button4Click);
    onClick(Button5, &TAuthoringPages::Button5Click);
    onClick(Button2, &TAuthoringPages::Button2Click);
    onClick(Button7, &TAuthoringPages::Button7Click);
    // Shares the handler of Button7, which tells the two apart by their Sender.
    onClick(Button8, &TAuthoringPages::Button7Click);
    onClick(Button9, &TAuthoringPages::Button9Click);
    onClick(Button10, &TAuthoringPages::Button10Click);
    onClick(Button11, &TAuthoringPages::Button11Click);
    connect(ListBox4, &QListWidget::itemSelectionChanged, this,
            [this] { FContext.Guarded([this] { Timer3Timer(ListBox4); }); });
    // The menus of whichever learner is current.
    FListening += FContext.Learner->OnMenusChange.Subscribe([this](void*) { MenusChange(); });
    FListening += FContext.Learner->OnLearnerOpened.Subscribe([this] { MenusChange(); });
    // No event has come yet, so the first fill is done by hand.
    MenusChange();
}

// Loads the selected menu into the fields, but only when the row differs from the one seen last,
// so that a repeated signal does not overwrite text being edited. A lost selection is remembered
// too: choosing the same row again then loads it afresh.
void TAuthoringPages::Timer3Timer(QObject*) {
    const int i = SelectedRow(ListBox4);
    if (i == Timer3Tag) return;
    Timer3Tag = i;
    if (i < 0) return;
    const TMenuText text = MenuToText(FContext.Stores().Menus().Menus(i));
    Memo3->setPlainText(FromUtf8(text.Title));
    Edit2->setText(FromUtf8(text.Count));
    Memo4->setPlainText(FromUtf8(text.Lines));
}

void TAuthoringPages::Button4Click(QObject*) {
    // A refused menu throws before the store is touched; the fields keep their
    // text either way, so it can be corrected and added again.
    FContext.Stores().Menus().Add(
        MenuFromText({ToUtf8(Memo3->toPlainText()), ToUtf8(Edit2->text()), ToUtf8(Memo4->toPlainText())}));
}

// Without a selection nothing happens. The list is not touched here; MenusChange refills it when
// the store reports the change.
void TAuthoringPages::Button5Click(QObject*) {
    const int i = SelectedRow(ListBox4);
    if (i >= 0) FContext.Stores().Menus().Delete(i);
}

void TAuthoringPages::Button2Click(QObject*) { ShowLines(Memo5, SingleNoteLines()); }

// Button7 asks for -1 and any other sender for +1; the result replaces what Memo5 held.
void TAuthoringPages::Button7Click(QObject* Sender) { ShowLines(Memo5, ChordShapeLines(Sender == Button7 ? -1 : +1)); }

void TAuthoringPages::Button9Click(QObject*) { ShowLines(Memo5, LearningChordLines()); }

// Adds to the text instead of replacing it, so the inversions can follow the output of another
// button; a second click lists them twice.
void TAuthoringPages::Button10Click(QObject*) { AppendLines(Memo5, TriadInversionLines()); }

// All three fields are read before Memo6 is written, so if one of them throws, the earlier output
// stays.
void TAuthoringPages::Button11Click(QObject*) {
    const int32_t lo = FieldToInt(ToUtf8(tr("最低音")), ToUtf8(Edit3->text()));
    const int32_t hi = FieldToInt(ToUtf8(tr("最高音")), ToUtf8(Edit4->text()));
    const int32_t root = FieldToInt(ToUtf8(tr("ルート")), ToUtf8(Edit5->text()));
    ShowLines(Memo6, MajorChordLines(lo, hi, root));
}

// Rows are added in the store's order, so a row number is also the menu's index; Timer3Timer and
// Button5Click rely on that.
void TAuthoringPages::MenusChange() {
    ListBox4->clear();
    const TMenuManager& menus = FContext.Stores().Menus();
    for (int32_t i = 0; i < menus.Count(); ++i) ListBox4->addItem(ModelText(menus.Menus(i).Text()));
    // Reset last, because clearing the list can itself signal a selection change and set the tag.
    // With -255 the next row chosen is loaded even if its number is the same as before.
    Timer3Tag = -255;
}
