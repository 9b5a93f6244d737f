#pragma once
// One test run: per question the chord index asked and the answer index given
// (-1 while unanswered), with a private copy of the menu it was drawn from.
#include <cstdint>
#include <memory>
#include <vector>

#include "TrainingMenu.h"

class TTestRecord {
public:
    TTestRecord() = default;

    // Borrowed; null for a new record.
    const TTrainingMenu* Menu() const { return FMenu.get(); }
    // Keeps a copy of m and draws a new run from the random source. A negative
    // Len, or questions without any chord to ask, throw ERangeError and leave
    // the record as it was.
    void SetMenu(const TTrainingMenu& m);

    int32_t NumRecords() const { return FMenu ? FMenu->Len() : 0; }
    int32_t GetCorrects(int32_t i) const { return FRec[i].correct; }
    void SetCorrects(int32_t i, int32_t value) { FRec[i].correct = value; }
    int32_t GetAnswers(int32_t i) const { return FRec[i].answer; }
    void SetAnswers(int32_t i, int32_t value) { FRec[i].answer = value; }
    int32_t GetCorrectAnswers(int32_t i) const { return FMenu->GetAnswerIndex(FRec[i].correct); }

    void SaveToStream(TStream& s) const;
    // Replaces questions and menu. Besides the menu's own checks, a record whose
    // question count differs from its menu's Len, or whose chord or answer
    // indices lie outside the menu, is rejected with ERangeError: nothing
    // downstream could use it safely.
    void LoadFromStream(TStream& s);
    std::unique_ptr<TTestRecord> Clone() const;

private:
    struct Question {
        int32_t correct;
        int32_t answer;
    };
    std::vector<Question> FRec;
    std::unique_ptr<TTrainingMenu> FMenu;
};
