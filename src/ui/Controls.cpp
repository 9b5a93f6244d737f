#include "Controls.h"

#include <QFontDatabase>
#include <QListWidget>
#include <fontconfig/fontconfig.h>
#include <future>

namespace {

std::future<void>& FontSetup() {
    static std::future<void> setup;
    return setup;
}

}  // namespace

void StartFontSetup() {
    // Fontconfig loads its configuration once per process, safely from any
    // thread; Qt's own first use then finds it loaded.
    if (!FontSetup().valid()) FontSetup() = std::async(std::launch::async, [] { FcInit(); });
}

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

QFont UiFont(int pixelHeight) {
    // Meiryo where it is installed, otherwise Noto Sans CJK JP. Naming the
    // family keeps fontconfig from choosing a monospaced Japanese font.
    static const QString family = [] {
        if (FontSetup().valid()) FontSetup().wait();
        return QFontDatabase::hasFamily("Meiryo")              ? QString("Meiryo")
               : QFontDatabase::hasFamily(QString("メイリオ")) ? QString("メイリオ")
                                                               : QString("Noto Sans CJK JP");
    }();
    QFont f(family);
    f.setPixelSize(pixelHeight);
    return f;
}

QSize TNoticeLine::sizeHint() const { return text().isEmpty() ? QSize(0, 0) : QLabel::sizeHint(); }

QSize TNoticeLine::minimumSizeHint() const { return text().isEmpty() ? QSize(0, 0) : QLabel::minimumSizeHint(); }

int TNoticeLine::heightForWidth(int width) const { return text().isEmpty() ? 0 : QLabel::heightForWidth(width); }
