// The results page is built in this folder; until then it stays empty and
// the record store's listener does nothing visible.
#include "Unit1.h"

void TForm1::CreateResultsPage(QWidget*) {}

void TForm1::UpdateRecords() {}

void TForm1::ManagerChange(void*) { UpdateRecords(); }

void TForm1::StringGrid1DrawCell(QPainter*, int, int, const QRect&) {}

void TForm1::ListBox2KeyDown(QObject*) { UpdateRecords(); }

void TForm1::ListBox2MouseDown(QObject*) { UpdateRecords(); }
