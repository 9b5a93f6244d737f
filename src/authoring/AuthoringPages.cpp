// The hidden authoring pages are built in this folder. For now only the menu
// editor's list exists, because the menu store's listener fills it.
#include <QListWidget>

#include "Unit1.h"

void TForm1::CreateAuthoringPages(QWidget* editor, QWidget*, QWidget*) {
    ListBox4 = new QListWidget(editor);
    ListBox4->setGeometry(48, 25, 137, 473);
}

void TForm1::Timer3Timer(QObject*) {}
void TForm1::Button4Click(QObject*) {}
void TForm1::Button5Click(QObject*) {}
void TForm1::Button2Click(QObject*) {}
void TForm1::Button7Click(QObject*) {}
void TForm1::Button9Click(QObject*) {}
void TForm1::Button10Click(QObject*) {}
void TForm1::Button11Click(QObject*) {}
