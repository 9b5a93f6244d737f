/*
 * Counts a run's questions by their correct answer and puts the results into words. SummarizeRun
 * keeps one line per answer of the menu, in answer order, then drops those never asked; a run
 * without a menu gives an empty summary. ScoreText and LineText only format these counts, while
 * DurationText works from milliseconds alone.
 */
#include "RunSummary.h"

#include <cstdio>

#include "Cp932.h"
#include "Texts.h"

TRunSummary SummarizeRun(const TTestRecord& run) {
    TRunSummary s;
    const TTrainingMenu* menu = run.Menu();
    if (!menu) return s;
    const std::vector<std::string> names = menu->AnswerNameList();
    std::vector<TRunSummary::TAnswerLine> lines(names.size());
    for (size_t i = 0; i < names.size(); ++i) lines[i].Name = Cp932ToUtf8(names[i]);
    s.Questions = run.NumRecords();
    for (int32_t q = 0; q < s.Questions; ++q) {
        const int32_t correct = run.GetCorrectAnswers(q);
        const bool right = run.GetAnswers(q) == correct;
        s.Right += right;
        // The correct answer is the index into lines, so it must lie within the menu's answer
        // names.
        ++lines[static_cast<size_t>(correct)].Asked;
        lines[static_cast<size_t>(correct)].Right += right;
    }
    for (auto& l : lines)
        if (l.Asked > 0) s.Answers.push_back(std::move(l));
    return s;
}

std::string TRunSummary::ScoreText() const {
    // Rounded half to even, like the score table's rates.
    int64_t percent = Questions > 0 ? (int64_t{100} * Right) / Questions : 0;
    // Twice the remainder, so a half compares exactly in integers: 1 of 8 gives 12 with rest 8, a
    // tie, and stays at the even 12; 3 of 8 gives 37, also a tie, and goes up to 38.
    const int64_t rest = Questions > 0 ? int64_t{100} * Right % Questions * 2 : 0;
    if (Questions > 0 && (rest > Questions || (rest == Questions && percent % 2 == 1))) ++percent;
    return Fill(Tx("RunSummary", "%1問中%2問正解（%3%）"),
                {std::to_string(Questions), std::to_string(Right), std::to_string(percent)});
}

std::string TRunSummary::LineText(const TAnswerLine& line) {
    return line.Name + ": " + std::to_string(line.Right) + "/" + std::to_string(line.Asked);
}

std::string DurationText(int64_t milliseconds) {
    const int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    std::string time;
    if (seconds >= 60) {
        char secs[8];
        std::snprintf(secs, sizeof secs, "%02lld", static_cast<long long>(seconds % 60));
        time = Fill(Tx("RunSummary", "%1分%2秒"), {std::to_string(seconds / 60), secs});
    } else {
        time = Fill(Tx("RunSummary", "%1秒"), {std::to_string(seconds)});
    }
    return Fill(Tx("RunSummary", "かかった時間: %1"), {time});
}
