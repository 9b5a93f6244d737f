#pragma once
// The results page's logic over the record store, kept free of the window so
// that the page, the command-line tools and the tests share one copy of it.
// Texts returned here are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "RecordManager.h"
#include "ScoreTable.h"
#include "TrainingMenu.h"
#include "Texts.h"

// Japanese sources below are marked for translation; translate them with
// Tx("ScoreBoard", ...) where they are shown.
// Shown instead of the accuracy lines when the selection mixes menus.
inline constexpr const char* kMixedMenusText = TxMark("ScoreBoard", "複数のメニューが混在");
// The grid's corner: rows are answers given, columns correct answers.
inline constexpr const char* kCornerText = TxMark("ScoreBoard", "回＼正");
// A rate with nothing to measure (no question asked, no answer given): a
// number such as -100% would read as a result.
inline constexpr const char* kNoRateText = "—";
// Shown instead of the grid until runs are selected.
inline constexpr const char* kNoSelectionHint = TxMark("ScoreBoard", "記録を選ぶと成績表が出ます");
// Above the run list: the number before each date is the menu's group, not a
// run number, which is what a new user would take it for.
inline constexpr const char* kRunListLegend = TxMark("ScoreBoard", "番号: 同じメニューの回");

// A hash of the menu's text, Len and chord count: equal menus hash equal,
// and IsEqual settles the rest.
size_t MenuContentHash(const TTrainingMenu& m);

// One group number per stored record, indexed like the store. Records share a
// number exactly when their menus are IsEqual; group 1 is the newest record's
// menu, and each next number goes to the menu of the newest record not yet
// numbered.
std::vector<int32_t> GroupNumbers(const TRecordManager& manager);

// The run list, newest first: line k stands for record RecordOfLine(Count, k)
// and reads "group: date  right/questions (rate)", e.g.
//   1: 2024/07/29 22:56:38  24/30 (80%)
// the rate rounded as RateText rounds. A question left unanswered counts as
// not right.
struct RunListEntry {
    int32_t group;
    TDateTime date;
    int32_t right;
    int32_t questions;
};
std::vector<RunListEntry> RunListEntries(const TRecordManager& manager);
std::string RunListLine(const RunListEntry& entry);
std::vector<std::string> RecordListLines(const TRecordManager& manager);
inline int32_t RecordOfLine(int32_t count, int32_t line) { return count - 1 - line; }

// The table of the selected runs (record indices of the store, in the order
// the page walks them: the first one's menu is the table's menu).
struct ScoreTableResult {
    enum class Outcome { NoSelection, Table, MixedMenus };
    Outcome outcome = Outcome::NoSelection;
    const TTrainingMenu* menu = nullptr;  // borrowed from the store; set for Table
    TScoreTable table;                    // n x n, n = the menu's NumAnswers
};
ScoreTableResult ScoreTableFor(const TRecordManager& manager, const std::vector<int32_t>& selectedRuns);

// 100 x ratio rounded half to even, as "%d%%"; SafeRatio's -1 (nothing to
// measure) shows as kNoRateText.
std::string RateText(long double ratio);

// The accuracy lines of a table of the menu's answers (UTF-8):
// "全体の正答率: 66.67%", then "%sの正答率: 50.00%" per answer (kNoRateText
// in place of the number for an answer never asked); none when the table
// holds no count. The decimal separator is that of the process's C locale
// (LC_NUMERIC), the user's once the program has adopted it (Qt does). A
// table that is not square throws ERangeError; more rows than the menu has
// answers, EListError.
std::vector<std::string> AccuracyLines(const TTrainingMenu& menu, const TScoreTable& table);

// Every cell text of the grid, with its sizes. cells[row][col]; tooltips has
// the same shape, an empty text where a cell has none.
struct GridText {
    int32_t cols = 0, rows = 0, fixedCols = 0, fixedRows = 0;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<std::string>> tooltips;
    const std::string& At(int32_t col, int32_t row) const { return cells[row][col]; }
    const std::string& TooltipAt(int32_t col, int32_t row) const { return tooltips[row][col]; }
};
// Headings of the rate rows and column, in their fixed cells.
inline constexpr const char* kCombinedRateHeading = TxMark("ScoreBoard", "総合");    // (0,1)
inline constexpr const char* kAskedRateHeading = TxMark("ScoreBoard", "正答率");     // (0,2)
inline constexpr const char* kAnsweredRateHeading = TxMark("ScoreBoard", "的中率");  // (1,0)
// The empty layout the grid has before any table was shown.
GridText DesignGrid();
// No cells at all: shown with kMixedMenusText, so that no earlier table
// stays on screen as if it belonged to the selection.
GridText ClearedGrid();
// The filled grid for a table of the menu's answers: (0,0) the corner, row 0
// the correct answers' names, column 0 the given answers' names, row 1 the
// combined rates, row 2 the rates as correct answer, column 1 the rates as
// given answer, the counts from (2,3) on. The corner and the three headings
// carry tooltips saying how their rates are formed; each rate cell's tooltip
// gives its own counts.
GridText ScoreGrid(const TTrainingMenu& menu, const TScoreTable& table);

// Everything the page shows for a selection, in one call.
struct ResultsView {
    // NoSelection: the hint kNoSelectionHint in place of the grid (grid is
    // DesignGrid, lines empty). Table: ScoreGrid and the accuracy lines.
    // MixedMenus: ClearedGrid and the one line kMixedMenusText.
    ScoreTableResult::Outcome outcome = ScoreTableResult::Outcome::NoSelection;
    GridText grid;
    std::vector<std::string> lines;
};
ResultsView ResultsViewFor(const TRecordManager& manager, const std::vector<int32_t>& selectedRuns);

// Painting rule of the count cells: the right answers' diagonal is pale blue.
inline bool IsDiagonalCell(int32_t col, int32_t row) { return row == col + 1 && col > 0; }
