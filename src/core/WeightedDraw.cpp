/*
 * Turns the history of one menu into a chance per chord and draws a run's questions from it.
 * ConfusionWeights gathers errors from the stored runs, DrawWeighted picks chord indices from such
 * weights, and ApplyWeightedDraw writes a draw into a record. Weights are indexed by chord
 * throughout, while the rule against repeats works on answers, which several chords may share.
 */
#include "WeightedDraw.h"

#include <cmath>
#include <stdexcept>

#include "MTmain.h"

std::vector<double> ConfusionWeights(const TTrainingMenu& m, const TRecordManager& records, TDateTime now,
                                     const TDrawParams& p) {
    const size_t chords = static_cast<size_t>(m.NumChords());
    const std::vector<int32_t> answerOf = m.AnswerIndices();
    std::vector<double> misses(chords, 0.0), picks(static_cast<size_t>(m.NumAnswers()), 0.0);
    std::vector<double> chordsOfAnswer(picks.size(), 0.0);
    for (int32_t a : answerOf) chordsOfAnswer[static_cast<size_t>(a)] += 1;
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TDateTime date = records.Dates(i);
        if (!(date >= now - p.Days && date <= now)) continue;  // also a damaged date
        const TTestRecord& r = records.Records(i);
        if (!r.Menu() || r.Menu()->NumChords() != m.NumChords() || !r.Menu()->IsEqual(m)) continue;
        for (int32_t q = 0; q < r.NumRecords(); ++q) {
            const int32_t given = r.GetAnswers(q);
            const int32_t chord = r.GetCorrects(q);
            // A wrong answer counts twice: as a miss of the chord asked and as a pick of the
            // answer given. Unanswered questions say nothing about confusion.
            if (given < 0 || given == answerOf[static_cast<size_t>(chord)]) continue;
            misses[static_cast<size_t>(chord)] += 1;
            picks[static_cast<size_t>(given)] += 1;
        }
    }
    std::vector<double> raw(chords);
    double total = 0;
    for (size_t c = 0; c < chords; ++c) {
        const size_t a = static_cast<size_t>(answerOf[c]);
        // A wrong pick names an answer, not one of its chords: shared evenly.
        raw[c] = p.MissWeight * misses[c] + p.PickWeight * picks[a] / chordsOfAnswer[a];
        total += raw[c];
    }
    // The even share stays when no error was found, which also avoids dividing by a total of 0.
    std::vector<double> weights(chords, chords ? 1.0 / static_cast<double>(chords) : 0.0);
    if (total > 0)
        for (size_t c = 0; c < chords; ++c)
            weights[c] = p.FloorShare / static_cast<double>(chords) + (1 - p.FloorShare) * raw[c] / total;
    return weights;
}

std::vector<int32_t> DrawWeighted(const std::vector<double>& weights, const std::vector<int32_t>& answerOfChord,
                                  int32_t len) {
    if (weights.size() != answerOfChord.size()) throw std::invalid_argument("weights and answers differ in size");
    for (double w : weights)
        if (!(w >= 0) || std::isinf(w)) throw std::invalid_argument("a weight is negative or not a finite number");
    std::vector<int32_t> drawn;
    if (len <= 0 || weights.empty()) return drawn;
    drawn.reserve(static_cast<size_t>(len));
    int32_t lastAnswer = -1, run = 0;  // the answer of the questions before, and how many in a row
    for (int32_t q = 0; q < len; ++q) {
        // No answer index is -1, so that value bars nothing.
        const int32_t barred = run >= 2 ? lastAnswer : -1;
        double total = 0;
        for (size_t c = 0; c < weights.size(); ++c)
            if (answerOfChord[c] != barred) total += weights[c];
        const bool bar = total > 0;
        if (!bar)
            for (double w : weights) total += w;
        // Scaling by the total of the chords still allowed means the weights need not sum to 1,
        // with or without a barred answer.
        const double u = MtRandom() * total;
        double sum = 0;
        int32_t pick = -1;
        for (size_t c = 0; c < weights.size(); ++c) {
            if ((bar && answerOfChord[c] == barred) || weights[c] <= 0) continue;
            pick = static_cast<int32_t>(c);  // the last one with weight, should rounding leave u past the sum
            sum += weights[c];
            // With weights 1 and 3 and u at 1.5, the first sum of 1 is not enough and the second
            // chord is picked.
            if (u < sum) break;
        }
        if (pick < 0) pick = 0;  // no weight at all: as the record's own draw of one chord
        const int32_t answer = answerOfChord[static_cast<size_t>(pick)];
        run = answer == lastAnswer ? run + 1 : 1;
        lastAnswer = answer;
        drawn.push_back(pick);
    }
    return drawn;
}

void ApplyWeightedDraw(TTestRecord& rec, const std::vector<double>& weights) {
    const TTrainingMenu* m = rec.Menu();
    if (!m || static_cast<int32_t>(weights.size()) != m->NumChords())
        throw std::invalid_argument("the weights do not match the record's menu");
    const std::vector<int32_t> drawn = DrawWeighted(weights, m->AnswerIndices(), rec.NumRecords());
    for (size_t q = 0; q < drawn.size(); ++q) rec.SetCorrects(static_cast<int32_t>(q), drawn[q]);
}
