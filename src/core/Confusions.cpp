/*
 * Replays stored runs and turns their wrong answers into two results: the pairs of answers mixed
 * up, and the share of mistakes between chords with no pitch class in common. Both go through
 * TRunMistakes, which walks one run's questions and hands each wrong answer and its kind to a
 * callback. Pairs are joined across runs by answer name, since an answer's number has meaning only
 * within its own menu. The text functions at the end work from these results and do not look at
 * the records.
 */
#include "Confusions.h"

#include <algorithm>
#include <map>
#include <utility>

#include "CourseGate.h"
#include "Cp932.h"
#include "Generators.h"
#include "ScoreBoard.h"
#include "SolfegeNames.h"

namespace {

// Per answer of m, its chords' pitch classes as bits (bit 0 for C).
std::vector<uint32_t> PitchClassMasks(const TTrainingMenu& m) {
    // Chords with the same answer are merged into one mask. C-E-G sets bits 0, 4 and 7, B-D-G bits
    // 2, 7 and 11, A-C-F bits 0, 5 and 9: the first two share bit 7 and are near, the last two
    // share none and are far.
    std::vector<uint32_t> masks(static_cast<size_t>(m.NumAnswers()), 0);
    const std::vector<int32_t> answerOf = m.AnswerIndices();
    for (int32_t c = 0; c < m.NumChords(); ++c)
        for (int32_t note : m.GetChords(c))
            masks[static_cast<size_t>(answerOf[static_cast<size_t>(c)])] |= 1u << PositiveMod(note, 12);
    return masks;
}

// What one run tells: per question, the answers mixed up and their kind.
class TRunMistakes {
public:
    // The run must have a menu, which callers check first, and must outlive this object, which
    // keeps a reference to it.
    explicit TRunMistakes(const TTestRecord& run)
        : FRun(run),
          FAnswerOf(run.Menu()->AnswerIndices()),
          FOneNote(IsOneNoteMenu(*run.Menu())),
          FMasks(PitchClassMasks(*run.Menu())) {}

    // Calls each(correct, given, kind) for every wrong answer, in question order.
    template <class Each>
    void ForEach(Each each) const {
        for (int32_t q = 0; q < FRun.NumRecords(); ++q) {
            const int32_t given = FRun.GetAnswers(q);
            if (given < 0) continue;
            // The record holds the right one as a chord index but the given one as an answer
            // index, so the chord is mapped to its answer before the two are compared.
            const int32_t correct = FAnswerOf[static_cast<size_t>(FRun.GetCorrects(q))];
            if (given == correct) continue;
            each(correct, given, Kind(correct, given));
        }
    }

private:
    TConfusionKind Kind(int32_t a, int32_t b) const {
        if (FOneNote) return TConfusionKind::None;
        return (FMasks[static_cast<size_t>(a)] & FMasks[static_cast<size_t>(b)]) == 0 ? TConfusionKind::Far
                                                                                      : TConfusionKind::Near;
    }
    const TTestRecord& FRun;
    std::vector<int32_t> FAnswerOf;
    bool FOneNote;
    std::vector<uint32_t> FMasks;
};

}  // namespace

bool IsOneNoteMenu(const TTrainingMenu& m) {
    for (int32_t i = 0; i < m.NumChords(); ++i)
        if (m.GetChords(i).size() != 1) return false;
    // The loop finds nothing to object to in an empty menu, so that case is ruled out here.
    return m.NumChords() > 0;
}

TConfusionKind ConfusionKind(const TTrainingMenu& m, int32_t a, int32_t b) {
    if (IsOneNoteMenu(m)) return TConfusionKind::None;
    const std::vector<uint32_t> masks = PitchClassMasks(m);
    // at() throws std::out_of_range when a or b is no answer of m; a one-note menu has returned
    // before that.
    return (masks.at(static_cast<size_t>(a)) & masks.at(static_cast<size_t>(b))) == 0 ? TConfusionKind::Far
                                                                                      : TConfusionKind::Near;
}

std::vector<TConfusion> Confusions(const TRecordManager& records, const std::vector<int32_t>& runs) {
    std::vector<TConfusion> found;
    std::map<std::pair<std::string, std::string>, size_t> indexOf;  // both orders of the names
    for (int32_t i : runs) {
        const TTestRecord& run = records.Records(i);
        // A run without a menu has no names or chords to compare by.
        if (!run.Menu()) continue;
        const std::vector<std::string> names = run.Menu()->AnswerNameList();
        TRunMistakes(run).ForEach([&](int32_t correct, int32_t given, TConfusionKind kind) {
            const std::string a = Cp932ToUtf8(names[static_cast<size_t>(correct)]);
            const std::string b = Cp932ToUtf8(names[static_cast<size_t>(given)]);
            // Both orders of a pair lead to the same entry, so "A taken for B" and "B taken for A"
            // add to one count. The entry keeps the name order and the kind of its first meeting.
            auto [it, added] = indexOf.try_emplace({a, b}, found.size());
            if (added) {
                indexOf.try_emplace({b, a}, found.size());
                found.push_back({a, b, 0, kind});
            }
            ++found[it->second].Count;
        });
    }
    // The stable sort is what keeps equal counts in the order first met.
    std::stable_sort(found.begin(), found.end(),
                     [](const TConfusion& x, const TConfusion& y) { return x.Count > y.Count; });
    return found;
}

TMistakeShare MistakeShare(const TRecordManager& records, int64_t firstDay, int64_t lastDay) {
    TMistakeShare s;
    for (int32_t i = 0; i < records.Count(); ++i) {
        // A run without a valid date belongs to no day and is left out.
        if (!IsCalendarDate(records.Dates(i))) continue;
        const int64_t day = LocalDay(records.Dates(i));
        if (day < firstDay || day > lastDay || !records.Records(i).Menu()) continue;
        TRunMistakes(records.Records(i)).ForEach([&](int32_t, int32_t, TConfusionKind kind) {
            // Mistakes on single notes stay out of both numbers, so they cannot dilute the far
            // share.
            if (kind == TConfusionKind::None) return;
            ++s.Mistakes;
            s.Far += kind == TConfusionKind::Far;
        });
    }
    return s;
}

TMistakeShare RecentMistakeShare(const TRecordManager& records, TDateTime now, int32_t days) {
    const int64_t today = LocalDay(now);
    // Both ends count, hence the + 1: 7 days up to day 100 are days 94 to 100.
    return MistakeShare(records, today - days + 1, today);
}

// Strictly more than a quarter, in whole numbers: 1 of 4 is not over, 2 of 7 is (8 > 7), and 0 of
// 0 is not. The 64-bit product cannot overflow.
bool FarOverQuarter(const TMistakeShare& s) { return int64_t{s.Far} * 4 > s.Mistakes; }

std::string KindText(TConfusionKind kind) {
    switch (kind) {
        case TConfusionKind::Far: return Tx("Confusions", "遠い（高低で聞いている）");
        case TConfusionKind::Near: return Tx("Confusions", "近い");
        case TConfusionKind::None: break;
    }
    return {};
}

std::string ConfusionLine(const TConfusion& c, bool letterNames) {
    const auto name = [&](const std::string& n) { return letterNames ? WithLetterNames(n) : n; };
    std::string line = Fill(Tx("Confusions", "%1 と %2: %3回"), {name(c.A), name(c.B), std::to_string(c.Count)});
    if (c.Kind != TConfusionKind::None) line += " " + KindText(c.Kind);
    return line;
}

std::vector<std::string> ConfusionLines(const std::vector<TConfusion>& confusions, size_t count, bool letterNames) {
    if (confusions.empty()) return {Tx("Confusions", "取り違えはありません。")};
    std::vector<std::string> lines{Tx("Confusions", "よくある取り違え:")};
    // A count beyond the list's end shows the whole list; a count of 0 leaves just the heading.
    for (size_t i = 0; i < std::min(count, confusions.size()); ++i)
        lines.push_back(ConfusionLine(confusions[i], letterNames));
    return lines;
}

std::string FarWarningLine(const TMistakeShare& s) {
    // Past this test Mistakes is above zero. The text below names kFarWarningDays, so s has to
    // cover that many days.
    if (!FarOverQuarter(s)) return {};
    return Fill(
        Tx("Confusions",
           "この%1日間の間違いの %2 が遠い取り違え（高低で聞いている）です（%3回中 %4回）。先生に伝えましょう。"),
        {std::to_string(kFarWarningDays), RateText(SafeRatio(s.Far, s.Mistakes)), std::to_string(s.Mistakes),
         std::to_string(s.Far)});
}
