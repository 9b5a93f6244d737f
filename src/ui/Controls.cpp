#include "Controls.h"

#include <QFontDatabase>
#include <QListWidget>

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

QFont UiFont(int pixelHeight) {
    // Meiryo where it is installed, otherwise Noto Sans CJK JP. Naming the
    // family keeps fontconfig from choosing a monospaced Japanese font.
    static const QString family = QFontDatabase::hasFamily("Meiryo")              ? QString("Meiryo")
                                  : QFontDatabase::hasFamily(QString("メイリオ")) ? QString("メイリオ")
                                                                                  : QString("Noto Sans CJK JP");
    QFont f(family);
    f.setPixelSize(pixelHeight);
    return f;
}
