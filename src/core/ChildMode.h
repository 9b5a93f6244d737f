#pragma once
// The child's screen without the widgets: where the flags go, the parent's
// hold to leave, and the lines shown at the end of a run. Texts are UTF-8.
#include <cstdint>
#include <string>

#include "MenuManager.h"

// A flag must stay big enough for a small finger.
inline constexpr int32_t kMinFlagSide = 96;

// The flags in rows and columns over an area; every flag has the same size.
struct TFlagGrid {
    int32_t Columns = 0, Rows = 0;
    int32_t FlagWidth = 0, FlagHeight = 0;
    int32_t Gap = 0;
    int32_t Left = 0, Top = 0;  // where the first row starts in the area
    // Both sides of a flag are at least kMinFlagSide.
    bool Fits = false;
};

struct TFlagRect {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

// The grid that gives n flags the most room in a width x height area, gap
// apart. A flag is never taller than wide nor wider than 3:2, so a few
// answers do not become long stripes. The grid is centred in the area.
TFlagGrid FlagGrid(int32_t answers, int32_t width, int32_t height, int32_t gap);
// Flag i of n in the grid, in the area's coordinates; a last row that is not
// full is centred under the others.
TFlagRect FlagRect(const TFlagGrid& grid, int32_t index, int32_t answers);

// Leaving the child's screen: only a press held for kHoldMs leaves, so a
// child's tap does not. A shorter press shows the ring for a moment.
class THoldToLeave {
public:
    static constexpr int64_t kHoldMs = 2000;
    // How long the ring stays after a press let go too early.
    static constexpr int64_t kGlimpseMs = 700;

    // A press starts the hold (a press while held changes nothing).
    void Press(int64_t nowMs);
    // Let go: the hold starts over with the next press.
    void Release(int64_t nowMs);
    // Held for kHoldMs: it is time to leave. Resets, so it says so once.
    bool TakeDue(int64_t nowMs);
    bool Holding() const { return FHolding; }
    // How much of the hold is done, 0 .. 1.
    double Progress(int64_t nowMs) const;
    bool RingShown(int64_t nowMs) const;

private:
    bool FHolding = false;
    int64_t FPressedAt = 0;
    int64_t FGlimpseUntil = -1;
    double FLastProgress = 0;
};

// One filled star per run today, then a hollow one for each run still to the
// goal: "★★☆☆". Goal 0: only the runs' stars.
std::string StarsLine(int32_t runsToday, int32_t goal);
// The score, small, for the parent: "25問中23問".
std::string ScoreLine(int32_t right, int32_t questions);

// The menu the child's screen asks: the course's step when the learner is in
// the course (the selected menu if it is a step, else the highest step),
// otherwise the selected menu, else the first. -1 when there is no menu.
int32_t ChildMenuIndex(const TMenuManager& menus, int32_t selected);
