#include "PitchTest.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "Cp932.h"
#include "Generators.h"
#include "MTmain.h"
#include "ScoreBoard.h"
#include "Texts.h"

namespace {

const std::string& TitleCp932() {
    static const std::string title = Utf8ToCp932(kPitchTestTitle);
    return title;
}

// 64 bits: a menu from a file may hold any 32-bit note.
bool MayFollow(int32_t previous, int32_t next) {
    const int64_t step = int64_t{next} - previous;
    return step % 12 != 0 && (step >= kPitchTestMinStep || step <= -kPitchTestMinStep);
}

enum class TSearch { Found, NoOrder, GaveUp };

// count of the tones (indices into notes) in an order that keeps the rules,
// the first one also after *previous unless that is null; written to order.
// Depth first, each level drawing its candidates at random, all in one array:
// pool[0 .. depth) is the path, the tones a level tried in vain lie just
// behind it, the untried ones after those. A deeper level reorders what
// follows its place, so its swaps are logged and undone when it is left.
// Each draw spends one step of budget, which also bounds the log.
TSearch SearchRound(const std::vector<int32_t>& notes, int32_t count, const int32_t* previous, int64_t budget,
                    std::vector<int32_t>& order) {
    const int32_t n = static_cast<int32_t>(notes.size());
    std::vector<int32_t> pool(notes.size());
    std::iota(pool.begin(), pool.end(), 0);
    std::vector<int32_t> tried(static_cast<size_t>(count) + 1, 0);   // per level, at pool[level .. level + tried)
    std::vector<size_t> logFrom(static_cast<size_t>(count) + 1, 0);  // per level, its first swap in the log
    std::vector<std::pair<int32_t, int32_t>> log;
    auto swapLogged = [&](int32_t i, int32_t j) {
        if (i == j) return;
        std::swap(pool[i], pool[j]);
        log.emplace_back(i, j);
    };
    int32_t depth = 0;
    while (depth < count) {
        const int32_t next = depth + tried[depth];  // the first untried candidate's place
        if (next == n) {
            if (depth == 0) return TSearch::NoOrder;
            for (; log.size() > logFrom[depth]; log.pop_back())
                std::swap(pool[log.back().first], pool[log.back().second]);
            --depth;
            ++tried[depth];  // the tone placed there leads nowhere; it stays at the front of the tried
            continue;
        }
        if (budget-- <= 0) return TSearch::GaveUp;
        swapLogged(next, next + MtRandomInt(n - next));
        const int32_t tone = notes[pool[next]];
        const bool fits = depth > 0 ? MayFollow(notes[pool[depth - 1]], tone) : !previous || MayFollow(*previous, tone);
        if (!fits) {
            ++tried[depth];
            continue;
        }
        swapLogged(depth, next);
        ++depth;
        tried[depth] = 0;
        logFrom[depth] = log.size();
    }
    order.assign(pool.begin(), pool.begin() + count);
    return TSearch::Found;
}

// A dense set of tones such as the test's own is ordered at the first try;
// fresh tries get a search out of a corner its first choices led it into.
constexpr int32_t kTries = 20;
constexpr int64_t kStepsPerTone = 50;

std::vector<int32_t> DrawRound(const std::vector<int32_t>& notes, int32_t count, const int32_t* previous) {
    const int64_t budget = kStepsPerTone * static_cast<int64_t>(notes.size()) + 1000;
    std::vector<int32_t> order;
    for (int32_t t = 0; t < kTries; ++t) {
        const TSearch s = SearchRound(notes, count, previous, budget, order);
        if (s == TSearch::Found) return order;
        if (s == TSearch::NoOrder) break;
    }
    throw std::invalid_argument(
        "found no order of the pitch test's tones in which each differs in pitch class "
        "from the one before and lies at least " +
        std::to_string(kPitchTestMinStep) + " semitones from it");
}

int32_t PitchClass(int32_t note) { return PositiveMod(note, 12); }

std::string Formatted(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

std::string PercentText(long double ratio) {
    return ratio < 0 ? kNoRateText : Formatted("%.1f %%", static_cast<double>(ratio * 100));
}

}  // namespace

std::unique_ptr<TTrainingMenu> CreatePitchTestMenu() {
    auto m = std::make_unique<TTrainingMenu>();
    m->SetText(TitleCp932());
    m->SetLen(kPitchTestTones);
    for (int32_t note = kPitchTestLowest; note < kPitchTestLowest + kPitchTestTones; ++note)
        m->AddChord({note}, Utf8ToCp932(kPitchClassNames[static_cast<size_t>(PitchClass(note))]));
    return m;
}

int32_t EnsurePitchTestMenu(TMenuManager& menus) {
    for (int32_t i = 0; i < menus.Count(); ++i)
        if (IsPitchTestMenu(menus.Menus(i))) return i;
    menus.Add(CreatePitchTestMenu());
    return menus.Count() - 1;
}

bool IsPitchTestMenu(const TTrainingMenu& m) {
    if (m.NumChords() == 0 || !SameText(m.Text(), TitleCp932())) return false;
    for (int32_t i = 0; i < m.NumChords(); ++i)
        if (m.GetChords(i).size() != 1) return false;
    return true;
}

bool IsPitchTest(const TTestRecord& run) { return run.Menu() && IsPitchTestMenu(*run.Menu()); }

std::vector<int32_t> DrawPitchTestOrder(const TTrainingMenu& m) {
    if (!IsPitchTestMenu(m)) throw std::invalid_argument("the menu is no pitch test");
    CheckQuestionCount(m.Len());
    std::vector<int32_t> notes;
    for (int32_t i = 0; i < m.NumChords(); ++i) notes.push_back(m.GetChords(i)[0]);
    const int32_t len = std::max(m.Len(), 0);
    const int32_t n = static_cast<int32_t>(notes.size());
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(len));
    // A Len beyond the tones asks them round after round, each round a new order.
    while (static_cast<int32_t>(order.size()) < len) {
        const int32_t* previous = order.empty() ? nullptr : &notes[static_cast<size_t>(order.back())];
        const std::vector<int32_t> round =
            DrawRound(notes, std::min(n, len - static_cast<int32_t>(order.size())), previous);
        order.insert(order.end(), round.begin(), round.end());
    }
    return order;
}

void ApplyPitchTestOrder(TTestRecord& rec) {
    if (!rec.Menu()) throw std::invalid_argument("the record has no menu");
    const std::vector<int32_t> order = DrawPitchTestOrder(*rec.Menu());
    for (size_t q = 0; q < order.size(); ++q) rec.SetCorrects(static_cast<int32_t>(q), order[q]);
}

int32_t PitchClassDistance(int32_t a, int32_t b) {
    const int32_t d = PositiveMod(PitchClass(a) - PitchClass(b), 12);
    return std::min(d, 12 - d);
}

long double TPitchTestFigures::RightRatio() const { return SafeRatio(Right, Questions); }
long double TPitchTestFigures::Within1Ratio() const { return SafeRatio(Within1, Questions); }

TPitchTestFigures PitchTestFigures(const TTestRecord& run) {
    if (!IsPitchTest(run)) throw std::invalid_argument("the run is no pitch test");
    const TTrainingMenu& m = *run.Menu();
    const std::vector<int32_t> answerOf = m.AnswerIndices();
    std::vector<int32_t> toneClass(answerOf.size());
    std::vector<int32_t> answerClass(static_cast<size_t>(m.NumAnswers()), -1);
    for (size_t c = 0; c < answerOf.size(); ++c) {
        toneClass[c] = PitchClass(m.GetChords(static_cast<int32_t>(c))[0]);
        int32_t& a = answerClass[static_cast<size_t>(answerOf[c])];
        if (a < 0) a = toneClass[c];
    }
    TPitchTestFigures f;
    int64_t errors = 0;
    for (int32_t q = 0; q < run.NumRecords(); ++q) {
        const int32_t given = run.GetAnswers(q);
        if (given < 0) {
            ++f.Unanswered;
            continue;
        }
        const int32_t chord = run.GetCorrects(q);
        const int32_t tone = toneClass[static_cast<size_t>(chord)];
        // An edited menu may give one answer to tones of several pitch
        // classes: the asked tone's own answer names its class, as the score
        // table counts it right.
        const int32_t said =
            given == answerOf[static_cast<size_t>(chord)] ? tone : answerClass[static_cast<size_t>(given)];
        const int32_t error = PitchClassDistance(tone, said);
        ++f.Questions;
        f.Right += error == 0;
        f.Within1 += error <= 1;
        errors += error;
        ++f.AskedPerClass[static_cast<size_t>(tone)];
        f.RightPerClass[static_cast<size_t>(tone)] += error == 0;
        ++f.Given[static_cast<size_t>(tone)][static_cast<size_t>(said)];
    }
    if (f.Questions > 0) f.MeanError = static_cast<double>(errors) / f.Questions;
    return f;
}

std::vector<std::string> PitchTestLines(const TPitchTestFigures& f) {
    const std::string semitones = Tx("PitchTest", "%1 半音");
    const std::string meanError = f.Questions > 0 ? Fill(semitones, {Formatted("%.2f", f.MeanError)}) : kNoRateText;
    return {
        Fill(Tx("PitchTest", "音名の正答率 %1（偶然なら %2）"),
             {PercentText(f.RightRatio()), PercentText(kPitchChanceRight)}),
        Fill(Tx("PitchTest", "±1半音以内 %1（偶然なら %2）"),
             {PercentText(f.Within1Ratio()), PercentText(kPitchChanceWithin1)}),
        Fill(Tx("PitchTest", "平均のずれ %1（偶然なら %2）"),
             {meanError, Fill(semitones, {Formatted("%.1f", kPitchChanceMeanError)})}),
    };
}

std::string ReferencePitchLine(int32_t a4Hz) { return Fill(Tx("PitchTest", "A4 = %1 Hz"), {std::to_string(a4Hz)}); }

std::vector<std::string> PitchClassLines(const TPitchTestFigures& f) {
    std::vector<std::string> lines;
    for (size_t c = 0; c < 12; ++c)
        if (f.AskedPerClass[c] > 0)
            lines.push_back(std::string(kPitchClassNames[c]) + " " + std::to_string(f.RightPerClass[c]) + "/" +
                            std::to_string(f.AskedPerClass[c]));
    return lines;
}

std::vector<TPitchTestPoint> PitchTestHistory(const TRecordManager& records) {
    std::vector<TPitchTestPoint> history;
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TDateTime date = records.Dates(i);
        if (!IsCalendarDate(date) || !IsPitchTest(records.Records(i))) continue;
        history.push_back({date, PitchTestFigures(records.Records(i))});
    }
    // The store keeps runs in the order they were added, which is the order of
    // their dates unless the clock went back (summer time's end, a merge of two
    // computers' files). Equal dates keep the store's order.
    std::stable_sort(history.begin(), history.end(),
                     [](const TPitchTestPoint& a, const TPitchTestPoint& b) { return a.Date < b.Date; });
    return history;
}

bool ReachedAbsolutePitchMark(const std::vector<TPitchTestPoint>& history) {
    // Any two passing tests far enough apart include the earliest and the latest.
    std::optional<TDateTime> earliest, latest;
    for (const TPitchTestPoint& p : history) {
        const int64_t questions = int64_t{p.Figures.Questions} + p.Figures.Unanswered;
        if (questions == 0 || int64_t{100} * p.Figures.Right < int64_t{kAbsolutePitchPercent} * questions) continue;
        if (!earliest || p.Date < *earliest) earliest = p.Date;
        if (!latest || p.Date > *latest) latest = p.Date;
    }
    // Dates are kept to the millisecond; half of one absorbs their rounding.
    constexpr double kHalfMillisecond = 0.5 / 86'400'000;
    return earliest && *latest - *earliest >= kAbsolutePitchDays - kHalfMillisecond;
}
