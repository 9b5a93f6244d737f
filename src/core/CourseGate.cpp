/*
 * Judges from the stored runs of one course step whether the learner may go on to the next chord,
 * and puts the verdict into words. CourseGate sorts the answers of matching runs into a
 * right-or-wrong history per answer, rates the newest stretch of each, and adds the days since the
 * step began. GateLines only formats that result, so it needs the same TGateParams for its figures
 * to agree with the verdict.
 */
#include "CourseGate.h"

#include "Course.h"
#include "Cp932.h"
#include "Texts.h"

TCourseGate CourseGate(const TRecordManager& records, int32_t step, TDateTime now, const TGateParams& p) {
    // Throws std::out_of_range for a step outside the course.
    const std::unique_ptr<TTrainingMenu> menu = CourseStepMenu(step);
    const std::vector<std::string> names = menu->AnswerNameList();
    const std::vector<int32_t> answerOf = menu->AnswerIndices();
    std::vector<std::vector<bool>> results(names.size());  // per answer, oldest first
    TCourseGate g;
    g.Step = step;
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TTestRecord& r = records.Records(i);
        // Only runs on exactly this step's menu count; an edited course menu does not.
        if (!r.Menu() || r.Menu()->NumChords() != menu->NumChords() || !r.Menu()->IsEqual(*menu)) continue;
        ++g.Runs;
        const TDateTime date = records.Dates(i);
        // The earliest valid date, wherever it stands in the store. A run without one still adds
        // its answers below.
        if (IsCalendarDate(date) && (!g.Began || date < *g.Began)) g.Began = date;
        for (int32_t q = 0; q < r.NumRecords(); ++q) {
            const int32_t given = r.GetAnswers(q);
            if (given < 0) continue;  // not answered
            const int32_t correct = answerOf[static_cast<size_t>(r.GetCorrects(q))];
            results[static_cast<size_t>(correct)].push_back(given == correct);
        }
    }
    // A menu without answers could otherwise pass with nothing to judge.
    bool allMet = !names.empty();
    for (size_t a = 0; a < names.size(); ++a) {
        TChordGate c;
        c.Name = names[a];
        c.Answers = static_cast<int32_t>(results[a].size());
        // With a window of 100 and 130 answers, entries 30 to 129 are rated. With only 80 answers
        // all are rated, but the chord is not met, as the window has to be full.
        c.WindowAnswers = std::min(c.Answers, p.Window);
        for (size_t k = results[a].size() - static_cast<size_t>(c.WindowAnswers); k < results[a].size(); ++k)
            c.WindowRight += results[a][k] ? 1 : 0;
        // In whole numbers: 95 % of 100 is exactly 95 right.
        c.Met = c.WindowAnswers >= p.Window && p.Window > 0 &&
                int64_t{c.WindowRight} * 100 >= int64_t{p.ThresholdPercent} * c.WindowAnswers;
        allMet = allMet && c.Met;
        g.Chords.push_back(std::move(c));
    }
    // Counted in calendar days; a start date later than now gives 0 rather than a negative number.
    if (g.Began) g.Days = static_cast<int32_t>(std::max<int64_t>(0, LocalDay(now) - LocalDay(*g.Began)));
    g.Passed = g.Began && allMet && g.Days >= p.MinDays;
    // Raised only on steps 5 to 7, and only while the step is not passed.
    g.Plateau = !g.Passed && step >= 5 && step <= 7 && g.Days > p.PlateauDays;
    return g;
}

std::vector<std::string> GateLines(const TCourseGate& g, const TGateParams& p) {
    std::vector<std::string> lines;
    // Also the outcome when runs exist but none has a valid date.
    if (!g.Began) {
        lines.push_back(Tx("CourseGate", "この段階はまだ始めていません。"));
        return lines;
    }
    lines.push_back(Fill(Tx("CourseGate", "始めてから %1日（%2日以上で次へ）"),
                         {std::to_string(g.Days), std::to_string(p.MinDays)}));
    for (const TChordGate& c : g.Chords) {
        std::string line = Cp932ToUtf8(c.Name) + ": ";
        // Keeps the division below from a zero divisor.
        if (c.WindowAnswers == 0) {
            line += Tx("CourseGate", "まだ出題されていません");
        } else {
            // Rounded down, so that a figure shown as 95% has really reached it.
            const int32_t percent = static_cast<int32_t>(int64_t{c.WindowRight} * 100 / c.WindowAnswers);
            // %1 stands twice in the text, as the number asked and as the divisor.
            line += Fill(Tx("CourseGate", "直近%1問で%2%（%3/%1）、これまで%4問"),
                         {std::to_string(c.WindowAnswers), std::to_string(percent), std::to_string(c.WindowRight),
                          std::to_string(c.Answers)});
        }
        // Tells of this chord alone; it can show while other chords or the days still hold the
        // step back.
        if (c.Met) line += " ○";
        lines.push_back(line);
    }
    if (g.Passed)
        lines.push_back(Tx("CourseGate", "次の和音へ進めます。"));
    else
        lines.push_back(
            Fill(Tx("CourseGate", "次の和音へ: どの和音も直近%1問で%2%以上、かつ%3日以上で進めます。"),
                 {std::to_string(p.Window), std::to_string(p.ThresholdPercent), std::to_string(p.MinDays)}));
    if (g.Plateau) lines.push_back(Tx("CourseGate", kPlateauText));
    return lines;
}
