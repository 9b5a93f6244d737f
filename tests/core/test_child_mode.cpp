#include <gtest/gtest.h>

#include <cstdlib>

#include "ChildMode.h"
#include "Course.h"

namespace {

bool Overlap(const TFlagRect& a, const TFlagRect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

}  // namespace

// The flags of a small window: every flag inside the area, none over another,
// and at least the smallest side while the area allows it.
TEST(FlagGrid, FlagsFitTheAreaWithoutOverlap) {
    struct Case {
        int32_t answers, width, height;
        bool fits;
    };
    const Case cases[] = {
        {1, 992, 488, true},   {2, 992, 488, true},    {9, 992, 488, true},   {14, 992, 488, true},
        {40, 992, 488, false}, {14, 2000, 1200, true}, {14, 300, 300, false}, {5, 96, 96 * 5 + 16 * 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answers << " in " << c.width << "x" << c.height);
        const TFlagGrid g = FlagGrid(c.answers, c.width, c.height, 16);
        EXPECT_EQ(g.Fits, c.fits);
        EXPECT_GE(g.Columns * g.Rows, c.answers);
        EXPECT_LE(g.FlagWidth, g.FlagHeight * 3 / 2 + 1);  // never a long stripe
        EXPECT_LE(g.FlagHeight, g.FlagWidth);
        std::vector<TFlagRect> rects;
        for (int32_t i = 0; i < c.answers; ++i) {
            const TFlagRect r = FlagRect(g, i, c.answers);
            EXPECT_GE(r.X, 0);
            EXPECT_GE(r.Y, 0);
            EXPECT_LE(r.X + r.Width, c.width);
            EXPECT_LE(r.Y + r.Height, c.height);
            if (c.fits) {
                EXPECT_GE(r.Width, kMinFlagSide);
                EXPECT_GE(r.Height, kMinFlagSide);
            }
            for (const TFlagRect& other : rects) EXPECT_FALSE(Overlap(r, other)) << "flag " << i;
            rects.push_back(r);
        }
    }
}

TEST(FlagGrid, FlagsGrowWithTheArea) {
    const TFlagGrid small = FlagGrid(14, 992, 488, 16);
    const TFlagGrid large = FlagGrid(14, 1984, 976, 16);
    EXPECT_GT(large.FlagWidth, small.FlagWidth * 3 / 2);
    EXPECT_GT(large.FlagHeight, small.FlagHeight * 3 / 2);
}

TEST(FlagGrid, ShortLastRowIsCentredAndEmptyAreaHasNoFlags) {
    // Five flags in a wide, low area: 3 over 2, the two under the middle.
    const TFlagGrid g = FlagGrid(5, 600, 300, 10);
    ASSERT_EQ(g.Columns, 3);
    ASSERT_EQ(g.Rows, 2);
    const TFlagRect first = FlagRect(g, 0, 5), third = FlagRect(g, 2, 5);
    const TFlagRect fourth = FlagRect(g, 3, 5), fifth = FlagRect(g, 4, 5);
    // Equal margins either side, give or take the pixel of an odd step's half.
    EXPECT_LE(std::abs((fourth.X - first.X) - (third.X + third.Width - (fifth.X + fifth.Width))), 1);
    EXPECT_GT(fourth.X, first.X);
    for (const TFlagGrid& empty : {FlagGrid(0, 600, 300, 10), FlagGrid(3, 0, 300, 10), FlagGrid(3, 600, -1, 10)}) {
        EXPECT_EQ(empty.Columns, 0);
        EXPECT_FALSE(empty.Fits);
        EXPECT_EQ(FlagRect(empty, 0, 3).Width, 0);
    }
}

TEST(HoldToLeave, OnlyAFullHoldLeaves) {
    THoldToLeave hold;
    // A click: the ring shows for a moment, nothing is due.
    hold.Press(1000);
    EXPECT_TRUE(hold.RingShown(1000));
    hold.Release(1100);
    EXPECT_FALSE(hold.TakeDue(5000));
    EXPECT_TRUE(hold.RingShown(1100 + THoldToLeave::kGlimpseMs - 1));
    EXPECT_DOUBLE_EQ(hold.Progress(1200), 0.05);  // the ring stays as far as it got
    EXPECT_FALSE(hold.RingShown(1100 + THoldToLeave::kGlimpseMs));

    // A hold that stops short, then starts over: the time held before does not count.
    hold.Press(10000);
    hold.Release(11900);
    hold.Press(12000);
    EXPECT_FALSE(hold.TakeDue(12000 + THoldToLeave::kHoldMs - 1));
    EXPECT_DOUBLE_EQ(hold.Progress(13000), 0.5);
    hold.Press(13500);  // a second press (key repeat) does not restart it
    EXPECT_TRUE(hold.TakeDue(12000 + THoldToLeave::kHoldMs));
    // Said once; the release that follows starts nothing.
    EXPECT_FALSE(hold.TakeDue(20000));
    hold.Release(14100);
    EXPECT_FALSE(hold.RingShown(14100));
    EXPECT_FALSE(hold.Holding());
}

TEST(ChildLines, StarsAgainstTheGoalAndTheScore) {
    struct Case {
        int32_t runs, goal;
        const char* stars;
    };
    const Case cases[] = {{0, 4, "☆☆☆☆"}, {2, 4, "★★☆☆"}, {4, 4, "★★★★"}, {5, 4, "★★★★★"}, {2, 0, "★★"}, {0, 0, ""}};
    for (const Case& c : cases) EXPECT_EQ(StarsLine(c.runs, c.goal), c.stars) << c.runs << "/" << c.goal;
    EXPECT_EQ(ScoreLine(23, 25), "25問中23問");
}

// A remembered selection may be stale (menus removed since): one at or past
// the end of the list is no selection, never a menu read past the list.
TEST(ChildMenu, CourseStepBeforeTheSelectedMenu) {
    TMenuManager menus;
    EXPECT_EQ(ChildMenuIndex(menus, 0), -1);
    EXPECT_EQ(ChildMenuIndex(menus, -1), -1);
    menus.Add(CreateDefaultMenu());
    menus.Add(CreateDefaultMenu());
    TMenuManager course;
    course.Add(CreateDefaultMenu());
    course.Add(CreateDefaultMenu());
    course.Add(CourseStepMenu(3));
    course.Add(CourseStepMenu(5));
    course.Add(CourseStepMenu(4));
    struct Case {
        const char* what;
        const TMenuManager& menus;
        int32_t selected, child;
    };
    const Case cases[] = {
        {"nothing selected: the first", menus, -1, 0},     {"the selected menu", menus, 1, 1},
        {"selected one past the last", menus, 2, 0},       {"a stale selection", menus, 7, 0},
        {"in the course: its highest step", course, 1, 3}, {"in the course, nothing selected", course, -1, 3},
        {"a step chosen on the test page", course, 4, 4},  {"in the course, one past the last", course, 5, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(ChildMenuIndex(c.menus, c.selected), c.child) << c.what;
}
