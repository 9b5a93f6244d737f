#pragma once
// Runs made by hand for the results tests.
#include <cstdint>
#include <utility>
#include <vector>

#include "TestRecord.h"

// A complete run of menu: per question the chord asked and the answer given
// (-1: unanswered).
inline TTestRecord MakeRun(const TTrainingMenu& menu, const std::vector<std::pair<int32_t, int32_t>>& questions) {
    TTrainingMenu m = *menu.Clone();
    m.SetLen(static_cast<int32_t>(questions.size()));
    TTestRecord rec;
    rec.SetMenu(m);
    for (size_t q = 0; q < questions.size(); ++q) {
        rec.SetCorrects(static_cast<int32_t>(q), questions[q].first);
        rec.SetAnswers(static_cast<int32_t>(q), questions[q].second);
    }
    return rec;
}
