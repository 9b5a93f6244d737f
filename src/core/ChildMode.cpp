/*
 * Computes what the child's screen needs, without touching a widget: flag positions, the state of
 * the hold to leave, the closing lines and the menu to ask. FlagGrid chooses a grid once for an
 * area, and FlagRect then places each flag in it. THoldToLeave reads no clock itself; its caller
 * passes the time in milliseconds and must keep asking TakeDue while the press lasts.
 */
#include "ChildMode.h"

#include <algorithm>

#include "Course.h"
#include "Texts.h"

namespace {

// The widest a flag gets against its height (3:2).
constexpr int32_t kWideNum = 3, kWideDen = 2;

// Widened before multiplying, so the product of two large sides cannot overflow 32 bits.
int64_t FlagArea(const TFlagGrid& g) { return int64_t{g.FlagWidth} * g.FlagHeight; }

}  // namespace

TFlagGrid FlagGrid(int32_t answers, int32_t width, int32_t height, int32_t gap) {
    TFlagGrid best;
    best.Gap = gap;
    if (answers <= 0 || width <= 0 || height <= 0) return best;
    // Tries every column count and keeps the largest flag. Four answers in 800 x 600 with gap 20:
    // one column gives 202 x 135, two give 390 x 290, three 253 x 253, four 185 x 185, so two
    // columns win. On a tie the smaller column count stays.
    for (int32_t columns = 1; columns <= answers; ++columns) {
        const int32_t rows = (answers + columns - 1) / columns;
        // A column count that leaves the last row empty is another's grid.
        if (columns > 1 && (rows - 1) * columns >= answers) continue;
        TFlagGrid g;
        g.Columns = columns;
        g.Rows = rows;
        g.Gap = gap;
        const int32_t cellWidth = (width - gap * (columns - 1)) / columns;
        const int32_t cellHeight = (height - gap * (rows - 1)) / rows;
        if (cellWidth <= 0 || cellHeight <= 0) continue;
        g.FlagHeight = std::min(cellHeight, cellWidth);
        g.FlagWidth = std::min(cellWidth, g.FlagHeight * kWideNum / kWideDen);
        if (FlagArea(g) > FlagArea(best)) best = g;
    }
    // No column count left room for a flag; Fits is still false.
    if (best.Columns == 0) return best;
    best.Left = (width - (best.Columns * best.FlagWidth + (best.Columns - 1) * gap)) / 2;
    best.Top = (height - (best.Rows * best.FlagHeight + (best.Rows - 1) * gap)) / 2;
    best.Fits = best.FlagWidth >= kMinFlagSide && best.FlagHeight >= kMinFlagSide;
    return best;
}

TFlagRect FlagRect(const TFlagGrid& grid, int32_t index, int32_t answers) {
    if (grid.Columns <= 0 || index < 0 || index >= answers) return {};
    const int32_t row = index / grid.Columns;
    const int32_t column = index % grid.Columns;
    const int32_t inRow = std::min(grid.Columns, answers - row * grid.Columns);
    const int32_t stepX = grid.FlagWidth + grid.Gap;
    // Each missing flag moves the last row by half a step: with five answers in three columns, the
    // second row holds two and shifts by stepX / 2.
    const int32_t shift = (grid.Columns - inRow) * stepX / 2;
    return {grid.Left + shift + column * stepX, grid.Top + row * (grid.FlagHeight + grid.Gap), grid.FlagWidth,
            grid.FlagHeight};
}

void THoldToLeave::Press(int64_t nowMs) {
    if (FHolding) return;
    FHolding = true;
    FPressedAt = nowMs;
    FGlimpseUntil = -1;
}

void THoldToLeave::Release(int64_t nowMs) {
    if (!FHolding) return;
    // Must come before FHolding is cleared, because Progress measures the time only while holding.
    // Let go after 500 ms, the ring stays at 0.25 until the glimpse ends.
    FLastProgress = Progress(nowMs);
    FHolding = false;
    FGlimpseUntil = nowMs + kGlimpseMs;
}

bool THoldToLeave::TakeDue(int64_t nowMs) {
    // Only this call reports a finished hold. A Release that comes first cancels it, even after
    // kHoldMs.
    if (!FHolding || nowMs - FPressedAt < kHoldMs) return false;
    FHolding = false;
    FGlimpseUntil = -1;
    FLastProgress = 0;
    return true;
}

double THoldToLeave::Progress(int64_t nowMs) const {
    if (!FHolding) return RingShown(nowMs) ? FLastProgress : 0.0;
    return std::clamp(static_cast<double>(nowMs - FPressedAt) / kHoldMs, 0.0, 1.0);
}

bool THoldToLeave::RingShown(int64_t nowMs) const { return FHolding || nowMs < FGlimpseUntil; }

std::string StarsLine(int32_t runsToday, int32_t goal) {
    std::string line;
    for (int32_t i = 0; i < runsToday; ++i) line += "★";
    // Runs beyond the goal keep their filled stars and add no hollow ones: 5 runs with goal 3 give
    // five stars.
    for (int32_t i = std::max(runsToday, 0); i < goal; ++i) line += "☆";
    return line;
}

std::string ScoreLine(int32_t right, int32_t questions) {
    // The text names the questions first, so the arguments go in the opposite order to the
    // parameters.
    return Fill(Tx("ChildMode", "%1問中%2問"), {std::to_string(questions), std::to_string(right)});
}

int32_t ChildMenuIndex(const TMenuManager& menus, int32_t selected) {
    if (menus.Count() <= 0) return -1;
    const bool valid = selected >= 0 && selected < menus.Count();
    if (valid && CourseStepOf(menus.Menus(selected))) return selected;
    // The first menu at the highest step wins when several share it.
    if (const auto highest = HighestCourseStep(menus))
        for (int32_t i = 0; i < menus.Count(); ++i)
            if (CourseStepOf(menus.Menus(i)) == highest) return i;
    return valid ? selected : 0;
}
