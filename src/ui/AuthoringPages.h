#pragma once
// The authoring pages: the menu editor and the two generator pages. The
// handlers only read fields and write lines; the grammar, the menu text form
// and the generators are the pure functions of MenuText.h and Generators.h.
#include <QObject>
#include <cstdint>

#include "Notify.h"
#include "PageContext.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TAuthoringPages : public QObject {
    Q_OBJECT

public:
    // Builds the controls of the three pages into the given sheets.
    TAuthoringPages(TPageContext& context, QWidget* editor, QWidget* helper1, QWidget* helper2);

    // TabSheet4: menu editor
    QListWidget* ListBox4 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    // The list's follower is its selection-change signal; its tag keeps the
    // index seen last (-255: nothing seen yet).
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

    void Timer3Timer(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    // The menu store changed: the list is filled again.
    void MenusChange();

private:
    TPageContext& FContext;
    TSubscriptions FListening;
};
