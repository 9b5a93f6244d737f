#pragma once
// The window's size and place on this computer (a/window): read back before
// it shows, kept when it closes. Where it opens is WindowPlace.h's choice.
#include <string>

class QRect;
class QWidget;

// Sizes and places the window, before it shows, where it was left (kept: the
// a/window text) or to fit the primary screen's free area; maximised when it
// was left so.
void OpenWindowAt(QWidget& window, const std::string& kept);
// The text to keep: the window's place when not maximised, and whether it is.
std::string WindowPlaceOf(const QWidget& window);
std::string WindowPlaceOf(const QRect& normal, bool maximised);
