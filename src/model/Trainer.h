#pragma once
// Walks through one test run: three silent lead-in steps (Current -3 .. -1),
// then the questions in order; Current == NumRecords means the run is over.
#include <cstdint>

#include "TestRecord.h"

class TTrainer {
public:
    TTrainer() : FRec(std::make_unique<TTestRecord>()) {}

    int32_t Current() const { return FCurrent; }
    const TTrainingMenu* Menu() const { return FRec->Menu(); }
    const TTestRecord& Rec() const { return *FRec; }
    // For redrawing the questions of a fresh run (weighted practice).
    TTestRecord& Rec() { return *FRec; }

    // Copies m and draws a new run, then Current = -3. A negative Len throws
    // and leaves Current unchanged.
    void Initialize(const TTrainingMenu& m);
    TChord GetChord() const;
    // Takes the answer to the current question; true when the run is over.
    bool Answer(int32_t a);
    int32_t GetCorrectAnswerIndex() const;

private:
    int32_t FCurrent = 0;
    std::unique_ptr<TTestRecord> FRec;
};
