#include "ScoreBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Cp932.h"
#include "DateTime.h"
#include "Errors.h"
#include "Texts.h"

namespace {
void Mix(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
}  // namespace

size_t MenuContentHash(const TTrainingMenu& m) {
    const std::hash<std::string_view> text;
    size_t h = text(m.Text());
    Mix(h, static_cast<size_t>(m.Len()));
    Mix(h, static_cast<size_t>(m.NumChords()));
    // Chords and names are left to IsEqual, which reads them anyway: with
    // 100,000 runs the time goes into reaching each menu's memory, not into
    // comparing it.
    return h;
}

namespace {
// The right answers of a run, given its menu's answer of every chord. A
// question left unanswered (-1) is not right.
int32_t RightAnswers(const TTestRecord& rec, const std::vector<int32_t>& answerOf) {
    const int32_t chords = static_cast<int32_t>(answerOf.size());
    int32_t right = 0;
    for (int32_t q = 0; q < rec.NumRecords(); ++q) {
        const int32_t chord = rec.GetCorrects(q);
        if (chord >= 0 && chord < chords && rec.GetAnswers(q) == answerOf[chord]) ++right;
    }
    return right;
}

struct Score {
    int32_t right, questions;
};

// The group numbers of GroupNumbers and, with scores, each run's score: one
// walk, since with a long history the time goes into reaching each record's
// memory.
std::vector<int32_t> Groups(const TRecordManager& manager, std::vector<Score>* scores) {
    const int32_t count = manager.Count();
    std::vector<int32_t> group(static_cast<size_t>(count), -1);
    if (scores) scores->resize(static_cast<size_t>(count));
    // Menus are classed in one walk in store order, the order in which a
    // loaded history lies in memory; a class's number comes from its newest
    // record afterwards, which gives the same numbers as walking newest
    // first. Hashes narrow the candidates; IsEqual has the last word. Equal
    // menus number their answers alike, so one answer list serves a class.
    struct Known {
        const TTrainingMenu* menu;
        int32_t cls;
        std::vector<int32_t> answerOf;
    };
    std::unordered_map<size_t, std::vector<Known>> known;
    std::vector<int32_t> newest;  // per class, its newest record
    for (int32_t idx = 0; idx < count; ++idx) {
        const TTestRecord& rec = manager.Records(idx);
        const TTrainingMenu& menu = *rec.Menu();
        std::vector<Known>& bucket = known[MenuContentHash(menu)];
        const Known* found = nullptr;
        for (const Known& k : bucket) {
            if (k.menu->IsEqual(menu)) {
                found = &k;
                break;
            }
        }
        if (!found) {
            const int32_t cls = static_cast<int32_t>(newest.size());
            newest.push_back(idx);
            bucket.push_back({&menu, cls, scores ? menu.AnswerIndices() : std::vector<int32_t>{}});
            found = &bucket.back();
        }
        group[idx] = found->cls;
        newest[found->cls] = idx;
        if (scores) (*scores)[idx] = {RightAnswers(rec, found->answerOf), rec.NumRecords()};
    }
    std::vector<int32_t> order(newest.size());
    for (size_t c = 0; c < order.size(); ++c) order[c] = static_cast<int32_t>(c);
    std::sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return newest[x] > newest[y]; });
    std::vector<int32_t> number(newest.size());
    for (size_t k = 0; k < order.size(); ++k) number[order[k]] = static_cast<int32_t>(k) + 1;
    for (int32_t& g : group) g = number[g];
    return group;
}
}  // namespace

std::vector<int32_t> GroupNumbers(const TRecordManager& manager) { return Groups(manager, nullptr); }

std::vector<RunListEntry> RunListEntries(const TRecordManager& manager) {
    std::vector<Score> scores;
    const std::vector<int32_t> group = Groups(manager, &scores);
    std::vector<RunListEntry> entries;
    entries.reserve(group.size());
    for (int32_t idx = manager.Count() - 1; idx >= 0; --idx)
        entries.push_back({group[idx], manager.Dates(idx), scores[idx].right, scores[idx].questions});
    return entries;
}

std::string RunListLine(const RunListEntry& entry) {
    std::string line = std::to_string(entry.group);
    line += ": ";
    line += DateTimeToText(entry.date);
    line += "  ";
    line += std::to_string(entry.right);
    line += '/';
    line += std::to_string(entry.questions);
    line += " (";
    line += RateText(SafeRatio(entry.right, entry.questions));
    line += ')';
    return line;
}

std::vector<std::string> RecordListLines(const TRecordManager& manager) {
    std::vector<std::string> lines;
    for (const RunListEntry& e : RunListEntries(manager)) lines.push_back(RunListLine(e));
    return lines;
}

ScoreTableResult ScoreTableFor(const TRecordManager& manager, const std::vector<int32_t>& selectedRuns) {
    ScoreTableResult result;
    std::vector<int32_t> answerOfChord;
    int32_t n = 0;
    for (int32_t idx : selectedRuns) {
        const TTestRecord& rec = manager.Records(idx);
        const TTrainingMenu& menu = *rec.Menu();
        if (!result.menu) {
            result.menu = &menu;
            result.outcome = ScoreTableResult::Outcome::Table;
            // Equal menus number their answers alike, so one pass serves every run.
            answerOfChord = menu.AnswerIndices();
            n = menu.NumAnswers();
            result.table.assign(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(n), 0));
        } else if (&menu != result.menu && !result.menu->IsEqual(menu)) {
            return {ScoreTableResult::Outcome::MixedMenus, nullptr, {}};
        }
        const int32_t chords = static_cast<int32_t>(answerOfChord.size());
        for (int32_t q = 0; q < rec.NumRecords(); ++q) {
            const int32_t chord = rec.GetCorrects(q);
            const int32_t given = rec.GetAnswers(q);
            // A file may hold an unanswered question (-1); it has no cell.
            if (chord < 0 || chord >= chords || given < 0 || given >= n) continue;
            ++result.table[answerOfChord[chord]][given];
        }
    }
    return result;
}

std::string RateText(long double ratio) {
    // Counts are never negative, so a negative ratio can only be SafeRatio's -1.
    if (ratio < 0) return kNoRateText;
    // nearbyint rounds halves to even under the default rounding mode.
    const long long percent = std::llround(std::nearbyint(ratio * 100));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld%%", percent);
    return buf;
}

namespace {
// percent is negative only when it stands for SafeRatio's -1.
std::string FormatPercent(long double percent) {
    if (percent < 0) return kNoRateText;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2Lf%%", percent);
    return buf;
}
}  // namespace

std::vector<std::string> AccuracyLines(const TTrainingMenu& menu, const TScoreTable& table) {
    const int32_t n = static_cast<int32_t>(table.size());
    for (const auto& row : table)
        if (static_cast<int32_t>(row.size()) != n)
            throw ERangeError(Tx("ScoreBoard", "範囲エラー: 成績表が正方形ではありません"));
    const int32_t total = TableSum(table);
    if (total == 0) return {};
    int64_t diag = 0;
    for (int32_t i = 0; i < n; ++i) diag += table[i][i];
    // 64 bits keep 100 x diag right beyond 21 million right answers.
    std::vector<std::string> lines{
        Fill(Tx("ScoreBoard", "全体の正答率: %1"), {FormatPercent(static_cast<long double>(100 * diag) / total)})};
    const std::vector<std::string> names = menu.AnswerNameList();
    for (int32_t i = 0; i < n; ++i) {
        const std::string& name = i < static_cast<int32_t>(names.size()) ? names[i] : menu.GetAnswerNames(i);
        lines.push_back(Fill(Tx("ScoreBoard", "%1の正答率: %2"),
                             {Cp932ToUtf8(name), FormatPercent(SafeRatio(table[i][i], RowSum(table, i)) * 100)}));
    }
    return lines;
}

namespace {
GridText BlankGrid(int32_t cols, int32_t rows, int32_t fixedCols, int32_t fixedRows) {
    GridText g{cols, rows, fixedCols, fixedRows, {}, {}};
    g.cells.assign(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols)));
    g.tooltips = g.cells;
    return g;
}

std::string Count(long double v) { return std::to_string(static_cast<long long>(v)); }
}  // namespace

GridText DesignGrid() { return BlankGrid(13, 14, 1, 1); }

GridText ClearedGrid() { return BlankGrid(0, 0, 0, 0); }

GridText ScoreGrid(const TTrainingMenu& menu, const TScoreTable& table) {
    const int32_t n = static_cast<int32_t>(table.size());
    const std::vector<std::string> names = menu.AnswerNameList();
    GridText g = BlankGrid(n + 2, n + 3, 2, 3);
    auto cell = [&g](int32_t col, int32_t row) -> std::string& { return g.cells[row][col]; };
    auto tip = [&g](int32_t col, int32_t row) -> std::string& { return g.tooltips[row][col]; };
    cell(0, 0) = Tx("ScoreBoard", kCornerText);
    tip(0, 0) =
        Tx("ScoreBoard",
           "列は正しい答え、行は答えた名前です。数はその組み合わせになった問題の数で、青い斜めの列が正解です。");
    cell(0, 1) = Tx("ScoreBoard", kCombinedRateHeading);
    tip(0, 1) = Tx("ScoreBoard",
                   "総合 = 正答率 × 的中率 = 正解の数² ÷ (出題された数 × その名前で答えた数)。"
                   "聞き分けも答え方も確かなときだけ高くなります。");
    cell(0, 2) = Tx("ScoreBoard", kAskedRateHeading);
    tip(0, 2) = Tx("ScoreBoard", "正答率 = 正解の数 ÷ 出題された数。その和音が出たとき、正しく答えられた割合です。");
    cell(1, 0) = Tx("ScoreBoard", kAnsweredRateHeading);
    tip(1, 0) =
        Tx("ScoreBoard", "的中率 = 正解の数 ÷ その名前で答えた数。その名前で答えたとき、それが正しかった割合です。");
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = i < static_cast<int32_t>(names.size()) ? Cp932ToUtf8(names[i]) : "";
        const long double d = table[i][i];
        const long double asked = RowSum(table, i);
        const long double answered = ColSum(table, i);
        cell(0, i + 3) = name;
        cell(i + 2, 0) = name;
        // Products of large counts overflow 32 bits; work in long double.
        cell(i + 2, 1) = RateText(SafeRatio(d * d, answered * asked));
        cell(1, i + 3) = RateText(SafeRatio(d, answered));
        cell(i + 2, 2) = RateText(SafeRatio(d, asked));
        const std::string askedText = asked == 0
                                          ? Fill(Tx("ScoreBoard", "%1は出題されていません"), {name})
                                          : Fill(Tx("ScoreBoard", "正解 %1 ÷ 出題 %2"), {Count(d), Count(asked)});
        const std::string answeredText = answered == 0
                                             ? Fill(Tx("ScoreBoard", "%1と答えたことはありません"), {name})
                                             : Fill(Tx("ScoreBoard", "正解 %1 ÷ 回答 %2"), {Count(d), Count(answered)});
        const std::string combinedText =
            asked == 0 || answered == 0
                ? std::string(kNoRateText)
                : Fill(Tx("ScoreBoard", "正解 %1² ÷ (出題 %2 × 回答 %3)"), {Count(d), Count(asked), Count(answered)});
        tip(i + 2, 1) = Fill(Tx("ScoreBoard", "%1の総合: %2"), {name, combinedText});
        tip(i + 2, 2) = Fill(Tx("ScoreBoard", "%1の正答率: %2"), {name, askedText});
        tip(1, i + 3) = Fill(Tx("ScoreBoard", "%1の的中率: %2"), {name, answeredText});
    }
    for (int32_t c = 0; c < n; ++c)
        for (int32_t r = 0; r < n; ++r) cell(c + 2, r + 3) = std::to_string(table[c][r]);
    return g;
}

ResultsView ResultsViewFor(const TRecordManager& manager, const std::vector<int32_t>& selectedRuns) {
    const ScoreTableResult r = ScoreTableFor(manager, selectedRuns);
    switch (r.outcome) {
        case ScoreTableResult::Outcome::NoSelection: return {r.outcome, DesignGrid(), {}};
        case ScoreTableResult::Outcome::MixedMenus:
            return {r.outcome, ClearedGrid(), {Tx("ScoreBoard", kMixedMenusText)}};
        case ScoreTableResult::Outcome::Table: break;
    }
    return {r.outcome, ScoreGrid(*r.menu, r.table), AccuracyLines(*r.menu, r.table)};
}
