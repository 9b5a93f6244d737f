#pragma once
// Where the window opens: where it was left on this computer (a/window) while
// that is still on a screen, else at a size that fits the screen's free area.
// Rectangles are the window's inside (without the desktop's frame), in the
// desktop's logical pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TRect {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    int64_t Right() const { return int64_t{X} + Width; }
    int64_t Bottom() const { return int64_t{Y} + Height; }
    bool operator==(const TRect&) const = default;
};

struct TWindowPlace {
    TRect Normal;  // the place when not maximised
    bool Maximised = false;
    bool operator==(const TWindowPlace&) const = default;
};

// "x,y,width,height" and ",maximised" when it is; as kept in config.ini.
std::string WindowPlaceText(const TWindowPlace& place);
// Nullopt for an empty, garbled or sizeless text (which is then not used).
std::optional<TWindowPlace> ParseWindowPlace(const std::string& text);

struct TWindowNeeds {
    int32_t PreferredWidth = 0, PreferredHeight = 0;  // the size of a first start, where the screen has room
    int32_t MinWidth = 0, MinHeight = 0;              // the window's minimum
    // What the desktop's frame adds around the inside (its title bar on top).
    int32_t FrameLeft = 0, FrameTop = 0, FrameRight = 0, FrameBottom = 0;
};

// The place to open at. screens: each screen's free area (without panels),
// the primary screen first. A saved place that no screen shows enough of to
// take hold of (a monitor removed) opens at its size on the primary screen;
// one that is partly off its screen, or larger than the screen is now, is
// brought onto it, its title bar on the screen. Without a saved place: the preferred
// size, or what the primary screen has room for, centred on it.
TWindowPlace OpeningPlace(const std::optional<TWindowPlace>& saved, const std::vector<TRect>& screens,
                          const TWindowNeeds& needs);
