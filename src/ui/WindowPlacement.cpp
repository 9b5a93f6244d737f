#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "WindowPlace.h"

namespace {

// A first start on a large screen; smaller screens get what they have room for.
constexpr int kPreferredWidth = 880, kPreferredHeight = 780;
// What a desktop's frame adds around the window before it shows and can be
// asked: a title bar and thin borders.
constexpr int kFrameSide = 4, kFrameTop = 32;

TRect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

void OpenWindowAt(QWidget& window, const std::string& kept) {
    std::vector<TRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(ToRect(primary->availableGeometry()));
    for (const QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) screens.push_back(ToRect(s->availableGeometry()));
    TWindowNeeds needs;
    needs.PreferredWidth = kPreferredWidth;
    needs.PreferredHeight = kPreferredHeight;
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    needs.MinWidth = least.width();
    needs.MinHeight = least.height();
    needs.FrameLeft = needs.FrameRight = needs.FrameBottom = kFrameSide;
    needs.FrameTop = kFrameTop;
    const TWindowPlace place = OpeningPlace(ParseWindowPlace(kept), screens, needs);
    const TRect& r = place.Normal;
    window.setGeometry(r.X, r.Y, r.Width, r.Height);
    if (place.Maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

std::string WindowPlaceOf(const QRect& normal, bool maximised) { return WindowPlaceText({ToRect(normal), maximised}); }

std::string WindowPlaceOf(const QWidget& window) {
    return WindowPlaceOf(window.normalGeometry(), window.isMaximized());
}
