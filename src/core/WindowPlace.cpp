#include "WindowPlace.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// A saved place is kept when a screen shows at least this much of it (or all
// of a smaller side): enough to see it and take hold of it.
constexpr int64_t kHoldWidth = 100, kHoldHeight = 50;
// No desktop has a window of this size; a larger number is a damaged entry.
constexpr int32_t kMaxSide = 100'000;

constexpr const char* kMaximised = "maximised";

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::optional<int32_t> ParseNumber(std::string_view s) {
    s = Trimmed(s);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// The frame's outside around the inside rect r.
TRect Outside(const TRect& r, const TWindowNeeds& n) {
    return {r.X - n.FrameLeft, r.Y - n.FrameTop, r.Width + n.FrameLeft + n.FrameRight,
            r.Height + n.FrameTop + n.FrameBottom};
}

// The largest inside that fits the screen with its frame, no smaller than the minimum.
TRect Bounded(TRect r, const TRect& screen, const TWindowNeeds& n) {
    r.Width = std::max(n.MinWidth, std::min(r.Width, screen.Width - n.FrameLeft - n.FrameRight));
    r.Height = std::max(n.MinHeight, std::min(r.Height, screen.Height - n.FrameTop - n.FrameBottom));
    return r;
}

// Moves r (sized to fit) so that its frame lies on the screen; a window larger
// than the screen keeps its title bar on it.
TRect MovedOnto(TRect r, const TRect& screen, const TWindowNeeds& n) {
    const int64_t left = int64_t{screen.X} + n.FrameLeft, top = int64_t{screen.Y} + n.FrameTop;
    const int64_t right = screen.Right() - n.FrameRight - r.Width, bottom = screen.Bottom() - n.FrameBottom - r.Height;
    r.X = static_cast<int32_t>(std::max(left, std::min<int64_t>(r.X, right)));
    r.Y = static_cast<int32_t>(std::max(top, std::min<int64_t>(r.Y, bottom)));
    return r;
}

TRect Centred(TRect r, const TRect& screen, const TWindowNeeds& n) {
    const int64_t outW = int64_t{r.Width} + n.FrameLeft + n.FrameRight;
    const int64_t outH = int64_t{r.Height} + n.FrameTop + n.FrameBottom;
    r.X = static_cast<int32_t>(screen.X + (screen.Width - outW) / 2 + n.FrameLeft);
    r.Y = static_cast<int32_t>(screen.Y + (screen.Height - outH) / 2 + n.FrameTop);
    return MovedOnto(r, screen, n);
}

}  // namespace

std::string WindowPlaceText(const TWindowPlace& place) {
    const TRect& r = place.Normal;
    std::string text = std::to_string(r.X) + "," + std::to_string(r.Y) + "," + std::to_string(r.Width) + "," +
                       std::to_string(r.Height);
    if (place.Maximised) text += std::string(",") + kMaximised;
    return text;
}

std::optional<TWindowPlace> ParseWindowPlace(const std::string& text) {
    std::vector<std::string_view> fields;
    std::string_view rest(text);
    for (;;) {
        const size_t comma = rest.find(',');
        fields.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (fields.size() != 4 && fields.size() != 5) return std::nullopt;
    int32_t v[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto n = ParseNumber(fields[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    if (v[2] <= 0 || v[3] <= 0 || v[2] > kMaxSide || v[3] > kMaxSide) return std::nullopt;
    if (std::abs(int64_t{v[0]}) > kMaxSide || std::abs(int64_t{v[1]}) > kMaxSide) return std::nullopt;
    TWindowPlace place{{v[0], v[1], v[2], v[3]}, false};
    if (fields.size() == 5) {
        if (Trimmed(fields[4]) != kMaximised) return std::nullopt;
        place.Maximised = true;
    }
    return place;
}

TWindowPlace OpeningPlace(const std::optional<TWindowPlace>& saved, const std::vector<TRect>& screens,
                          const TWindowNeeds& needs) {
    const TRect preferred{0, 0, std::max(needs.PreferredWidth, needs.MinWidth),
                          std::max(needs.PreferredHeight, needs.MinHeight)};
    if (screens.empty()) return saved.value_or(TWindowPlace{preferred, false});
    const TRect& primary = screens.front();
    if (saved) {
        // The screen that shows most of it; none: a monitor that is gone.
        const TRect out = Outside(saved->Normal, needs);
        const TRect* best = nullptr;
        int64_t most = 0;
        for (const TRect& s : screens) {
            const int64_t w = Overlap(out.X, out.Right(), s.X, s.Right());
            const int64_t h = Overlap(out.Y, out.Bottom(), s.Y, s.Bottom());
            if (w >= std::min<int64_t>(kHoldWidth, out.Width) && h >= std::min<int64_t>(kHoldHeight, out.Height) &&
                w * h > most) {
                most = w * h;
                best = &s;
            }
        }
        if (best) return {MovedOnto(Bounded(saved->Normal, *best, needs), *best, needs), saved->Maximised};
        return {Centred(Bounded(saved->Normal, primary, needs), primary, needs), saved->Maximised};
    }
    return {Centred(Bounded(preferred, primary, needs), primary, needs), false};
}
