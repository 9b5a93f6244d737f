// Where the window opens: the kept text, the first start's fitting size, and a
// saved place brought back, onto its screen, or onto the primary screen when
// its monitor is gone.
#include <gtest/gtest.h>

#include "WindowPlace.h"

namespace {

// A 1366×768 laptop with a 32-pixel panel on top, and a 1920×1080 monitor on its right.
const TRect kLaptop{0, 32, 1366, 736};
// Starts at x = 1366, exactly where the laptop's area ends, so the two neither overlap nor leave a
// gap.
const TRect kMonitor{1366, 0, 1920, 1080};

// The sizes are those of the window without its frame. The frame adds 4 + 4 = 8 to the width and
// 30 + 4 = 34 to the height, so the preferred 900×760 takes up 908×794 on the screen.
TWindowNeeds Needs() {
    TWindowNeeds n;
    n.PreferredWidth = 900;
    n.PreferredHeight = 760;
    n.MinWidth = 760;
    n.MinHeight = 520;
    n.FrameLeft = n.FrameRight = n.FrameBottom = 4;
    n.FrameTop = 30;
    return n;
}

// The frame's outside lies within the area.
bool Inside(const TRect& r, const TRect& area, const TWindowNeeds& n) {
    // Touching an edge still counts as inside: on the laptop a window at y = 62 has its frame's
    // top at 62 - 30 = 32, just where the free area begins.
    return r.X - n.FrameLeft >= area.X && r.Y - n.FrameTop >= area.Y && r.Right() + n.FrameRight <= area.Right() &&
           r.Bottom() + n.FrameBottom <= area.Bottom();
}

}  // namespace

TEST(WindowPlace, TextRoundTripsAndRejectsDamage) {
    // Covers a negative x, as a monitor left of the primary one gives, and both values of the
    // flag.
    for (const TWindowPlace& p : {TWindowPlace{{10, 20, 800, 552}, false}, TWindowPlace{{-1900, 0, 1024, 600}, true}})
        EXPECT_EQ(ParseWindowPlace(WindowPlaceText(p)), p) << WindowPlaceText(p);
    EXPECT_EQ(WindowPlaceText({{10, 20, 800, 552}, true}), "10,20,800,552,maximised");
    // As QSettings gives back an unquoted list: the fields joined with ", ".
    EXPECT_EQ(ParseWindowPlace("10, 20, 800, 552"), (TWindowPlace{{10, 20, 800, 552}, false}));
    // Besides wrong field counts and stray characters, this covers sizes that are not positive, a
    // height that is a valid number but too large, and a number beyond 32 bits.
    for (const char* bad : {"", "10,20,800", "10,20,800,552,full", "a,20,800,552", "10,20,0,552", "10,20,800,-5",
                            "10,20,800,552,maximised,1", "10,20,800,999999", "99999999999,0,800,552", "10,20,80x,552"})
        EXPECT_FALSE(ParseWindowPlace(bad)) << bad;
}

TEST(WindowPlace, FirstStartFitsThePrimaryScreen) {
    const TWindowNeeds n = Needs();
    struct Case {
        const char* name;
        TRect screen;
        int32_t width, height;
    };
    // The laptop leaves 736 - 34 = 702, between the minimum 520 and the preferred 760. The netbook
    // leaves only 552 - 34 = 518, so the minimum of 520 wins.
    const Case cases[] = {
        {"room for the preferred size", {0, 0, 1920, 1040}, 900, 760},
        {"a laptop's free height", kLaptop, 900, 736 - 34},
        {"a netbook: the minimum, its title bar on the screen", {0, 0, 1024, 552}, 900, 520},
    };
    for (const Case& c : cases) {
        // The first screen in the list is the primary one; the roomier monitor behind it must not
        // draw the window away from it.
        const TWindowPlace p = OpeningPlace(std::nullopt, {c.screen, kMonitor}, n);
        EXPECT_FALSE(p.Maximised) << c.name;
        EXPECT_EQ(p.Normal.Width, c.width) << c.name;
        EXPECT_EQ(p.Normal.Height, c.height) << c.name;
        EXPECT_GE(p.Normal.Y - n.FrameTop, c.screen.Y) << c.name;
        EXPECT_GE(p.Normal.X - n.FrameLeft, c.screen.X) << c.name;
        // At the minimum height the netbook's window reaches 520 + 34 = 554, 2 pixels past the
        // screen's bottom, so only its top and left edges are checked.
        if (c.height > n.MinHeight) {
            EXPECT_TRUE(Inside(p.Normal, c.screen, n)) << c.name;
        }
    }
    // Centred on the screen's free area.
    const TWindowPlace p = OpeningPlace(std::nullopt, {{0, 0, 1920, 1040}}, n);
    // Equal gaps left and right of the frame: (1920 - 908) / 2 = 506 on each side.
    EXPECT_EQ(p.Normal.X - n.FrameLeft, 1920 - (p.Normal.Right() + n.FrameRight));
}

TEST(WindowPlace, SavedPlaceComesBackOrFallsBack) {
    const TWindowNeeds n = Needs();
    struct Case {
        const char* name;
        TWindowPlace saved;
        std::vector<TRect> screens;
        TRect expected;
    };
    // With its frame, 800×552 takes 808×586, which centred on the laptop puts the window at 283,
    // 137. How much stays visible decides between moving and centring: at x = 1000 the frame shows
    // 1366 - 996 = 370 pixels and is only pushed left, at x = 1320 it shows 50 and is centred
    // anew.
    const Case cases[] = {
        {"as it was left", {{200, 100, 800, 552}, false}, {kLaptop, kMonitor}, {200, 100, 800, 552}},
        {"on the second monitor", {{2000, 300, 1200, 700}, true}, {kLaptop, kMonitor}, {2000, 300, 1200, 700}},
        {"the second monitor removed: on the laptop at its size",
         {{2000, 300, 800, 552}, false},
         {kLaptop},
         {(1366 - 808) / 2 + 4, 32 + (736 - 586) / 2 + 30, 800, 552}},
        {"the monitor removed, the window larger than the laptop: it fits",
         {{2000, 100, 1600, 1000}, false},
         {kLaptop},
         {4, 62, 1358, 702}},
        {"half off the right edge: moved onto the screen",
         {{1000, 100, 800, 552}, false},
         {kLaptop},
         {1366 - 4 - 800, 100, 800, 552}},
        {"title bar above the screen's top: moved down", {{200, 10, 800, 552}, false}, {kLaptop}, {200, 62, 800, 552}},
        {"only a sliver left on the screen: on the primary screen",
         {{1320, 100, 800, 552}, false},
         {kLaptop},
         {(1366 - 808) / 2 + 4, 32 + (736 - 586) / 2 + 30, 800, 552}},
        {"below every screen", {{100, 3000, 800, 552}, false}, {kLaptop, kMonitor}, {283, 32 + 75 + 30, 800, 552}},
    };
    for (const Case& c : cases) {
        const TWindowPlace p = OpeningPlace(c.saved, c.screens, n);
        EXPECT_EQ(p.Normal, c.expected) << c.name << ": " << WindowPlaceText(p);
        // The maximised flag survives even when the normal place had to change.
        EXPECT_EQ(p.Maximised, c.saved.Maximised) << c.name;
        // The whole frame must lie on one screen; a window spread over two would not pass.
        bool onAScreen = false;
        for (const TRect& s : c.screens) onAScreen = onAScreen || Inside(p.Normal, s, n);
        EXPECT_TRUE(onAScreen) << c.name;
    }
}

TEST(WindowPlace, WithoutScreensTheSavedOrPreferredSize) {
    const TWindowNeeds n = Needs();
    EXPECT_EQ(OpeningPlace(std::nullopt, {}, n).Normal, (TRect{0, 0, 900, 760}));
    const TWindowPlace saved{{5, 6, 700, 600}, true};
    // With no screen to fit, the saved place comes back untouched, even though its width of 700 is
    // below the minimum of 760.
    EXPECT_EQ(OpeningPlace(saved, {}, n), saved);
}
