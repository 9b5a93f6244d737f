#pragma once
// Finished runs made by hand, for every test that needs a history: the one
// builder of answered runs.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "TestRecord.h"
#include "TrainingMenu.h"

// One question of a made-up run: the chord asked and the answer given (-1: unanswered).
struct TAsked {
    int32_t Chord;
    int32_t Answer;
};

struct TRunShape {
    // Exactly the listed questions; otherwise the menu's own count (Len), or
    // the list's when that is longer, the questions past the list keeping the
    // chord drawn for them.
    bool OnlyListed = false;
    int32_t Others = -1;  // the answer given to each question past the list (-1: unanswered)
};

// A run of menu whose question q asked asked[q].Chord and was answered asked[q].Answer.
inline TTestRecord AnsweredRun(const TTrainingMenu& menu, const std::vector<TAsked>& asked = {}, TRunShape shape = {}) {
    const auto listed = static_cast<int32_t>(asked.size());
    auto m = menu.Clone();
    m->SetLen(shape.OnlyListed ? listed : std::max(m->Len(), listed));
    TTestRecord rec;
    rec.SetMenu(*m);
    for (int32_t q = 0; q < rec.NumRecords(); ++q) {
        if (q < listed) rec.SetCorrects(q, asked[static_cast<size_t>(q)].Chord);
        rec.SetAnswers(q, q < listed ? asked[static_cast<size_t>(q)].Answer : shape.Others);
    }
    return rec;
}
