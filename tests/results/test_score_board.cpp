/*
 * Checks how practice runs become the figures on the results page. Runs are built from small
 * menus, stored in a TRecordManager and picked by index; ScoreTableFor sums them into a table of
 * correct against given answers. ScoreGrid, AccuracyLines and ResultsViewFor then turn that table
 * into text. The run list takes a second path: GroupNumbers numbers the menus from the newest run
 * back, and the list lines join that number with the date and score. Both paths compare menus by
 * content, so many cases here differ from their neighbour in a single detail of the menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Cp932.h"
#include "DateTime.h"
#include "Errors.h"
#include "ScoreBoard.h"
#include "answered_run.h"

namespace {

// A menu whose chord i is the single note 60 + i, named names[i].
TTrainingMenu MakeMenu(const std::string& title, int32_t len, const std::vector<std::string>& names) {
    TTrainingMenu m;
    // Title and names are stored as CP932, while the expected texts in this file are UTF-8
    // literals, so a comparison with a Japanese name also covers the conversion back.
    m.SetText(Utf8ToCp932(title));
    m.SetLen(len);
    for (size_t i = 0; i < names.size(); ++i) m.AddChord({60 + static_cast<int32_t>(i)}, Utf8ToCp932(names[i]));
    return m;
}

// All six names differ, so chord i is also answer i and the tests can use one number for both. A
// repeated name would shift the answer numbers.
const std::vector<std::string> kSix = {"ドミソ4", "シレソ3", "ドファラ4", "ラドファ3", "レソシ4", "ミソド4"};

// Runs of the menu with the given Len; question q asks chord q % chords and is answered right.
TTestRecord RightRun(const TTrainingMenu& menu) {
    std::vector<TAsked> qs;
    // The given answer repeats the chord number, which is right only while the menu's names are
    // distinct: with A, B, A chord 2 is answer 0. The menu also needs at least one chord when Len
    // is above 0, or the remainder divides by zero.
    for (int32_t q = 0; q < menu.Len(); ++q) qs.push_back({q % menu.NumChords(), q % menu.NumChords()});
    return AnsweredRun(menu, qs, {.OnlyListed = true});
}

TDateTime Day(int d, int h = 12) { return EncodeDateTime({2013, 2, d, h, 0, 0, 0}); }

}  // namespace

// Eighths are exact in binary, so 12.5 and 37.5 are true ties: 12.5 goes down to 12 and 37.5 up to
// 38, the even neighbour each time. A negative ratio stands for no data and gives the dash, which
// keeps it apart from a real 0%.
TEST(RateText, RoundsHalvesToEvenAndMarksMissingData) {
    const struct {
        long double ratio;
        const char* text;
    } cases[] = {
        {1.0L / 8, "12%"}, {3.0L / 8, "38%"},  {5.0L / 8, "62%"},  {7.0L / 8, "88%"},
        {2.0L / 3, "67%"}, {1.0L / 3, "33%"},  {0, "0%"},          {1, "100%"},
        {-1, "—"},         {1.0L / 200, "0%"}, {3.0L / 200, "2%"},
    };
    for (const auto& c : cases) EXPECT_EQ(RateText(c.ratio), c.text) << static_cast<double>(c.ratio);
}

TEST(ScoreGrid, LaysOutNamesRatesAndCounts) {
    // Correct answer 0 asked 4 times (3 right, once answered 1), answer 1 asked twice (both
    // right), answer 2 never asked and never answered.
    const TTrainingMenu menu = MakeMenu("m", 0, {"A", "B", "C"});
    // Indexed as table[correct][given], while the grid puts correct answers across. table[0][1] =
    // 1, A asked but B answered, therefore appears at column 0 + 2, row 1 + 3.
    const TScoreTable table = {{3, 1, 0}, {0, 2, 0}, {0, 0, 0}};
    const GridText g = ScoreGrid(menu, table);
    ASSERT_EQ(g.cols, 5);
    ASSERT_EQ(g.rows, 6);
    EXPECT_EQ(g.fixedCols, 2);
    EXPECT_EQ(g.fixedRows, 3);
    const struct {
        int col, row;
        const char* text;
    } cells[] = {
        {0, 0, "回＼正"}, {1, 0, "的中率"}, {0, 1, "総合"}, {0, 2, "正答率"}, {1, 1, ""},
        {1, 2, ""},       {2, 0, "A"},      {3, 0, "B"},    {4, 0, "C"},  // correct answers across
        {0, 3, "A"},      {0, 4, "B"},      {0, 5, "C"},                  // given answers down
        {2, 1, "75%"},    {3, 1, "67%"},    {4, 1, "—"},                  // 9/12, 4/6, no data
        {2, 2, "75%"},    {3, 2, "100%"},   {4, 2, "—"},                  // right of asked
        {1, 3, "100%"},   {1, 4, "67%"},    {1, 5, "—"},                  // right of answered
        {2, 3, "3"},      {2, 4, "1"},      {2, 5, "0"},    {3, 4, "2"},      {4, 5, "0"},
    };
    for (const auto& c : cells) EXPECT_EQ(g.At(c.col, c.row), c.text) << c.col << "," << c.row;
    // Each rate's tooltip names its answer and the counts it was formed from.
    const struct {
        int col, row;
        const char* tip;
    } tips[] = {
        {2, 1, "Aの総合: 正解 3² ÷ (出題 4 × 回答 3)"},
        {2, 2, "Aの正答率: 正解 3 ÷ 出題 4"},
        {1, 4, "Bの的中率: 正解 2 ÷ 回答 3"},
        {4, 1, "Cの総合: —"},
        {4, 2, "Cの正答率: Cは出題されていません"},
        {1, 5, "Cの的中率: Cと答えたことはありません"},
        {2, 3, ""},
        {2, 0, ""},
    };
    // The combined rate is the product of the other two, written as one fraction: for A 3/4 × 3/3
    // = 9/12, hence the squared 3 in its tooltip. Where a divisor is 0 the tooltip gives the
    // reason or a dash instead of a formula. Count cells and name headings have none.
    for (const auto& t : tips) EXPECT_EQ(g.TooltipAt(t.col, t.row), t.tip) << t.col << "," << t.row;
    // The headings and the corner say how to read what they head.
    for (const auto& [col, row, says] : {std::tuple{0, 0, "正しい答え"}, std::tuple{0, 1, "正答率 × 的中率"},
                                         std::tuple{0, 2, "÷ 出題された数"}, std::tuple{1, 0, "÷ その名前で答えた数"}})
        EXPECT_NE(g.TooltipAt(col, row).find(says), std::string::npos) << col << "," << row;
}

// The overall figure divides the diagonal by all counts, not the mean of the per-answer rates: {1,
// 7}, {0, 3} gives 4/11 = 36.36%, though the answers have 12.50% and 100.00%. A table that is
// empty or all zeros yields no lines at all, not a column of dashes.
TEST(AccuracyLines, OverallThenPerAnswerWithADashForNeverAsked) {
    TTrainingMenu ab;  // answers "ドミソ4" and "B"
    ab.AddChord({60, 64, 67}, Utf8ToCp932("ドミソ4"));
    ab.AddChord({62}, "B");
    // Shares its name with chord 0, so this menu has three chords but two answers, and a fitting
    // table is 2 by 2.
    ab.AddChord({60, 64, 67, 72}, Utf8ToCp932("ドミソ4"));
    const struct {
        TScoreTable table;
        std::vector<std::string> lines;
    } cases[] = {
        {{}, {}},
        {{{0, 0}, {0, 0}}, {}},
        {{{2, 1}, {0, 0}}, {"全体の正答率: 66.67%", "ドミソ4の正答率: 66.67%", "Bの正答率: —"}},
        {{{3, 1}, {0, 0}}, {"全体の正答率: 75.00%", "ドミソ4の正答率: 75.00%", "Bの正答率: —"}},
        {{{1, 7}, {0, 3}}, {"全体の正答率: 36.36%", "ドミソ4の正答率: 12.50%", "Bの正答率: 100.00%"}},
        {{{0, 3}, {3, 0}}, {"全体の正答率: 0.00%", "ドミソ4の正答率: 0.00%", "Bの正答率: 0.00%"}},
        {{{1, 2}, {0, 1}}, {"全体の正答率: 50.00%", "ドミソ4の正答率: 33.33%", "Bの正答率: 100.00%"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AccuracyLines(ab, c.table), c.lines);
    // The second row is one cell short. A table that is not square is told apart from a square one
    // whose size does not match the menu's answers, by the type of exception.
    EXPECT_THROW(AccuracyLines(ab, {{1, 0}, {0}}), ERangeError);
    EXPECT_THROW(AccuracyLines(ab, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), EListError);  // 3 rows, 2 answers
}

TEST(ScoreGrid, AskedButNeverRightShowsZeroEverywhere) {
    // Answer 1 is asked twice but answered 0, and chosen once for answer 0.
    const TScoreTable table = {{1, 1}, {2, 0}};
    // B was asked twice and answered once, so every divisor is above 0 and the rates are real
    // zeros: 0/2, 0/1 and 0²/(2 × 1). A dash here would wrongly say that there was no data.
    const GridText g = ScoreGrid(MakeMenu("m", 0, {"A", "B"}), table);
    EXPECT_EQ(g.At(3, 1), "0%");
    EXPECT_EQ(g.At(3, 2), "0%");
    EXPECT_EQ(g.At(1, 4), "0%");
}

TEST(ScoreGrid, LargeCountsDoNotOverflowTheCombinedRate) {
    // 60000² is 3,600,000,000, above the 2,147,483,647 a signed 32-bit integer holds, so the
    // combined rate must not multiply its counts in that type.
    const TScoreTable table = {{60000, 0}, {0, 60000}};
    const GridText g = ScoreGrid(MakeMenu("m", 0, {"A", "B"}), table);
    EXPECT_EQ(g.At(2, 1), "100%");
    EXPECT_EQ(g.At(3, 1), "100%");
}

// Two different blanks: the design grid keeps 13 by 14 empty cells with one fixed row and column,
// while the cleared grid has no cells. The results view shows the first when nothing is selected
// and the second when menus are mixed.
TEST(DesignGrid, IsTheEmptyDesignLayout) {
    const GridText g = DesignGrid();
    EXPECT_EQ(g.cols, 13);
    EXPECT_EQ(g.rows, 14);
    EXPECT_EQ(g.fixedCols, 1);
    EXPECT_EQ(g.fixedRows, 1);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            EXPECT_EQ(g.At(c, r), "");
            EXPECT_EQ(g.TooltipAt(c, r), "");
        }
    const GridText cleared = ClearedGrid();
    EXPECT_EQ(cleared.cols, 0);
    EXPECT_EQ(cleared.rows, 0);
    EXPECT_TRUE(cleared.cells.empty());
}

TEST(IsDiagonalCell, MarksTheRightAnswersOfTheFilledGrid) {
    // Count cell (c + 2, g + 3) is right when c == g.
    EXPECT_TRUE(IsDiagonalCell(2, 3));
    EXPECT_TRUE(IsDiagonalCell(5, 6));
    EXPECT_FALSE(IsDiagonalCell(2, 4));
    EXPECT_FALSE(IsDiagonalCell(3, 3));
    // Column 0, row 1 also satisfies col - 2 == row - 3, both being -2, so comparing the offsets
    // is not enough: heading cells must be ruled out as well.
    EXPECT_FALSE(IsDiagonalCell(0, 1));
}

// GoogleTest builds a new fixture object for each test, so the manager starts empty and the first
// record added has index 0.
class ScoreTableForTest : public ::testing::Test {
protected:
    TRecordManager manager;
    TTrainingMenu six = MakeMenu("でふぉると 6", 30, kSix);
    TTrainingMenu other = MakeMenu("別", 4, {"X", "Y"});
};

TEST_F(ScoreTableForTest, OneRunOfSixAnswersAndThirtyQuestions) {
    std::vector<TAsked> qs;
    // 7q and q leave the same remainder by 6, so the answer is the chord number moved on by the
    // round q / 6. Round 0 is all right, and question 8 asks chord 2 and gets 57 % 6 = 3. Each
    // chord thus has five different answers, spread over its column.
    for (int32_t q = 0; q < 30; ++q) qs.push_back({q % 6, (q * 7 + q / 6) % 6});
    manager.AddRecord(AnsweredRun(six, qs, {.OnlyListed = true}), Day(1));
    const ScoreTableResult r = ScoreTableFor(manager, {0});
    ASSERT_EQ(r.outcome, ScoreTableResult::Outcome::Table);
    ASSERT_NE(r.menu, nullptr);
    EXPECT_TRUE(r.menu->IsEqual(*manager.Records(0).Menu()));
    const GridText g = ScoreGrid(*r.menu, r.table);
    ASSERT_EQ(g.cols, 8);
    ASSERT_EQ(g.rows, 9);
    int total = 0;
    for (int c = 0; c < 6; ++c) {
        int column = 0;
        for (int row = 0; row < 6; ++row) column += std::stoi(g.At(c + 2, row + 3));
        EXPECT_EQ(column, 5) << c;  // each chord was asked 5 times
        total += column;
    }
    EXPECT_EQ(total, 30);
}

TEST_F(ScoreTableForTest, RightOnceOrThriceOfEightRoundsToEven) {
    // Chord 2 is asked eight times, so its rate of right answers is 1/8 in one run and 3/8 in the
    // other. It stands at column 2 + 2, row 2.
    std::vector<TAsked> once(8, {2, 1}), thrice(8, {2, 1});
    once[0] = {2, 2};
    for (int q = 0; q < 3; ++q) thrice[q] = {2, 2};
    manager.AddRecord(AnsweredRun(six, once, {.OnlyListed = true}), Day(1));
    manager.AddRecord(AnsweredRun(six, thrice, {.OnlyListed = true}), Day(2));
    EXPECT_EQ(ScoreGrid(six, ScoreTableFor(manager, {0}).table).At(4, 2), "12%");
    EXPECT_EQ(ScoreGrid(six, ScoreTableFor(manager, {1}).table).At(4, 2), "38%");
}

TEST_F(ScoreTableForTest, RunsOfOneMenuAddUp) {
    manager.AddRecord(AnsweredRun(six, {{0, 0}, {1, 2}}, {.OnlyListed = true}), Day(1));
    manager.AddRecord(AnsweredRun(six, {{0, 0}, {1, 2}}, {.OnlyListed = true}), Day(2));
    // Same menu content, another object: still one menu.
    const ScoreTableResult r = ScoreTableFor(manager, {1, 0});
    ASSERT_EQ(r.outcome, ScoreTableResult::Outcome::Table);
    EXPECT_EQ(r.table[0][0], 2);
    EXPECT_EQ(r.table[1][2], 2);
    EXPECT_EQ(TableSum(r.table), 4);
}

TEST_F(ScoreTableForTest, MixedMenusAndNoSelection) {
    manager.AddRecord(RightRun(six), Day(1));
    manager.AddRecord(RightRun(other), Day(2));
    manager.AddRecord(RightRun(six), Day(3));
    EXPECT_EQ(ScoreTableFor(manager, {2, 1, 0}).outcome, ScoreTableResult::Outcome::MixedMenus);
    // A mixed selection carries no menu, so the outcome has to be checked before the menu is
    // dereferenced.
    EXPECT_EQ(ScoreTableFor(manager, {2, 1, 0}).menu, nullptr);
    EXPECT_EQ(ScoreTableFor(manager, {}).outcome, ScoreTableResult::Outcome::NoSelection);
    // Run 1, of the other menu, lies between these two but is not selected, so it does not make
    // the selection mixed.
    EXPECT_EQ(ScoreTableFor(manager, {2, 0}).outcome, ScoreTableResult::Outcome::Table);
}

TEST_F(ScoreTableForTest, ViewOfEachOutcome) {
    manager.AddRecord(AnsweredRun(six, {{0, 0}, {1, 2}}, {.OnlyListed = true}), Day(1));
    manager.AddRecord(RightRun(other), Day(2));
    const ResultsView none = ResultsViewFor(manager, {});
    EXPECT_EQ(none.outcome, ScoreTableResult::Outcome::NoSelection);
    EXPECT_EQ(none.grid.cells, DesignGrid().cells);
    EXPECT_TRUE(none.lines.empty());
    const ResultsView mixed = ResultsViewFor(manager, {1, 0});
    EXPECT_EQ(mixed.outcome, ScoreTableResult::Outcome::MixedMenus);
    EXPECT_TRUE(mixed.grid.cells.empty());  // no earlier table stays on screen
    EXPECT_EQ(mixed.lines, std::vector<std::string>{kMixedMenusText});
    const ResultsView one = ResultsViewFor(manager, {0});
    EXPECT_EQ(one.outcome, ScoreTableResult::Outcome::Table);
    EXPECT_EQ(one.grid.cells, ScoreGrid(six, ScoreTableFor(manager, {0}).table).cells);
    ASSERT_EQ(one.lines.size(), 7u);
    EXPECT_EQ(one.lines[0], "全体の正答率: 50.00%");
    EXPECT_EQ(one.lines[3], "ドファラ4の正答率: —");
}

TEST_F(ScoreTableForTest, MenusWithOneTitleButOtherContentAreMixed) {
    // A menu copied and edited keeps its title; its runs must not be added to
    // the original's, whose answers they may number differently.
    TTrainingMenu otherChord = six, longer = six;
    otherChord.AddChord({72}, "X");
    longer.SetLen(40);
    TTrainingMenu renamed =
        MakeMenu("でふぉると 6", 30, {"ミソド4", "シレソ3", "ドファラ4", "ラドファ3", "レソシ4", "ドミソ4"});
    for (TTrainingMenu* m : {&six, &otherChord, &longer, &renamed}) manager.AddRecord(RightRun(*m), Day(1));
    // Here other is a record index and hides the fixture's menu of that name. Both orders are
    // tried so that the outcome cannot depend on which run is selected first.
    for (int32_t other : {1, 2, 3}) {
        EXPECT_EQ(ScoreTableFor(manager, {0, other}).outcome, ScoreTableResult::Outcome::MixedMenus) << other;
        EXPECT_EQ(ScoreTableFor(manager, {other, 0}).outcome, ScoreTableResult::Outcome::MixedMenus) << other;
    }
}

TEST_F(ScoreTableForTest, SharedNamesCountUnderTheFirstAnswer) {
    // Chords named A, B, A: asking chord 2 is asking answer 0.
    const TTrainingMenu aba = MakeMenu("aba", 2, {"A", "B", "A"});
    manager.AddRecord(AnsweredRun(aba, {{2, 0}, {2, 1}}, {.OnlyListed = true}), Day(1));
    const ScoreTableResult r = ScoreTableFor(manager, {0});
    ASSERT_EQ(r.table.size(), 2u);
    EXPECT_EQ(r.table[0][0], 1);
    EXPECT_EQ(r.table[0][1], 1);
}

TEST_F(ScoreTableForTest, UnansweredQuestionsFromAFileHaveNoCell) {
    manager.AddRecord(AnsweredRun(six, {{0, 0}, {1, -1}}, {.OnlyListed = true}), Day(1));
    const ScoreTableResult r = ScoreTableFor(manager, {0});
    // The question answered -1 adds nothing to the table. The run list counts such a question as
    // asked, so the two totals can differ for the same run.
    EXPECT_EQ(TableSum(r.table), 1);
}

class GroupNumbersTest : public ::testing::Test {
protected:
    TRecordManager manager;
    TTrainingMenu a = MakeMenu("A", 3, {"C", "D"});
    TTrainingMenu b = MakeMenu("B", 3, {"C", "D"});
    TTrainingMenu c = MakeMenu("C", 3, {"C", "D"});
};

TEST_F(GroupNumbersTest, NewestRunsMenuIsGroupOneAndAddingRenumbers) {
    manager.AddRecord(RightRun(a), Day(1));
    manager.AddRecord(RightRun(b), Day(2));
    manager.AddRecord(RightRun(a), Day(3));
    manager.AddRecord(RightRun(c), Day(4));
    // Numbers are given walking back from the newest run: C is 1, A is 2, B is 3. The result is in
    // store order, so it reads 2, 3, 2, 1. A number is not a lasting name for a menu, since the
    // next run added can change it.
    EXPECT_EQ(GroupNumbers(manager), (std::vector<int32_t>{2, 3, 2, 1}));
    manager.AddRecord(RightRun(b), Day(5));
    EXPECT_EQ(GroupNumbers(manager), (std::vector<int32_t>{3, 1, 3, 2, 1}));
}

TEST_F(GroupNumbersTest, ContentDecidesNotTheTitle) {
    TTrainingMenu longer = a;
    longer.SetLen(4);
    TTrainingMenu reordered = MakeMenu("A", 3, {"D", "C"});
    TTrainingMenu caseOnly = MakeMenu("A", 3, {"c", "D"});
    TTrainingMenu extraNote = a;
    extraNote.AddChord({61, 65}, "E");
    for (const TTrainingMenu* m : {&a, &longer, &reordered, &caseOnly, &extraNote})
        manager.AddRecord(RightRun(*m), Day(1));
    manager.AddRecord(RightRun(a), Day(2));
    // The first five runs share one date, and among them the one added later counts as newer. The
    // length, the order of chords, the case of a name and an extra chord each make a group of
    // their own, while both runs of a share group 1.
    EXPECT_EQ(GroupNumbers(manager), (std::vector<int32_t>{1, 5, 4, 3, 2, 1}));
}

TEST_F(GroupNumbersTest, EmptyStore) {
    EXPECT_TRUE(GroupNumbers(manager).empty());
    EXPECT_TRUE(RecordListLines(manager).empty());
}

TEST_F(GroupNumbersTest, ListLinesAreNewestFirstWithDates) {
    manager.AddRecord(RightRun(a), EncodeDateTime({2013, 2, 3, 21, 5, 17, 0}));
    manager.AddRecord(RightRun(b), EncodeDateTime({2013, 2, 4, 0, 0, 0, 0}));
    manager.AddRecord(RightRun(a), EncodeDateTime({2013, 12, 31, 0, 0, 1, 0}));
    EXPECT_EQ(RecordListLines(manager),
              (std::vector<std::string>{"1: 2013/12/31 00:00:01  3/3 (100%)", "2: 2013/02/04  3/3 (100%)",
                                        "1: 2013/02/03 21:05:17  3/3 (100%)"}));
    EXPECT_EQ(RecordOfLine(manager.Count(), 0), 2);
    EXPECT_EQ(RecordOfLine(manager.Count(), 2), 0);
}

TEST_F(GroupNumbersTest, EachLineCarriesItsRunsScore) {
    // Menu "aba" answers chord 2 as answer 0: a right answer there is 0, not 2.
    const TTrainingMenu aba = MakeMenu("aba", 0, {"A", "B", "A"});
    const TTrainingMenu six = MakeMenu("six", 0, kSix);
    const TDateTime at = EncodeDateTime({2013, 2, 3, 21, 5, 17, 0});
    const struct {
        TTestRecord run;
        const char* score;
    } cases[] = {
        {AnsweredRun(aba, {{0, 0}, {2, 0}, {1, 0}}, {.OnlyListed = true}), "2/3 (67%)"},
        {AnsweredRun(six, {{0, 0}, {1, -1}, {2, -1}, {3, 3}, {4, 4}, {5, 5}, {0, 1}, {0, 0}}, {.OnlyListed = true}),
         "5/8 (62%)"},  // to even
        {AnsweredRun(six, {{0, -1}}, {.OnlyListed = true}), "0/1 (0%)"},
        {AnsweredRun(six, {}, {.OnlyListed = true}), "0/0 (—)"},
    };
    // All runs get the same date, so the order of the list rests on the order of adding alone. The
    // menus have Len 0, so the question counts in the scores come from the listed questions. In
    // the second run the two unanswered ones count as asked: 5 right of 8 is 62.5%, shown as 62%.
    for (const auto& c : cases) manager.AddRecord(c.run, at);
    const std::vector<RunListEntry> entries = RunListEntries(manager);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RunListEntry& e = entries[std::size(cases) - 1 - i];  // newest first
        EXPECT_EQ(RunListLine(e), std::to_string(e.group) + ": 2013/02/03 21:05:17  " + cases[i].score) << i;
    }
}
