#pragma once
// Practice weighted toward confusions: chords the learner missed, or whose
// answer was given for other chords, over the last days of this menu are
// asked more often. A chord keeps a floor share, so none disappears, and no
// answer comes three times in a row. Without weighting the caller keeps the
// record's own draw (TTestRecord::SetMenu); the stored run has the same form
// either way.
#include <cstdint>
#include <vector>

#include "RecordManager.h"
#include "TestRecord.h"

struct TDrawParams {
    double MissWeight = 2.0;  // per question of the chord answered wrongly
    double PickWeight = 1.0;  // per time its answer was given for another chord
    double FloorShare = 0.5;  // each chord keeps this part of an even share
    double Days = 7.0;        // how far back the history counts
};

// Per chord of m, its chance of being asked (summing to 1), from the runs of
// m (IsEqual) dated within p.Days before now. Even when there were no errors.
std::vector<double> ConfusionWeights(const TTrainingMenu& m, const TRecordManager& records, TDateTime now,
                                     const TDrawParams& p = {});

// len chord indices drawn by weight, one MtRandom per question from the
// program's random source. When the two questions before were of the same
// answer, that answer's chords are left out of the draw (unless nothing
// else has weight). answerOfChord as TTrainingMenu::AnswerIndices. Throws
// std::invalid_argument for sizes that differ or a weight below 0 or not finite.
std::vector<int32_t> DrawWeighted(const std::vector<double>& weights, const std::vector<int32_t>& answerOfChord,
                                  int32_t len);

// Replaces the questions of rec (whose menu is set, the answers still -1) by
// a weighted draw. Throws std::invalid_argument when weights do not match the
// menu's chords.
void ApplyWeightedDraw(TTestRecord& rec, const std::vector<double>& weights);
