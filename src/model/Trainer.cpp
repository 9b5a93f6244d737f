/*
 * Steps a position through a run: Initialize sets it to -3, and each Answer moves it on by one.
 * Answers given during the lead-in are dropped. With 30 questions the 33rd Answer returns true.
 */
#include "Trainer.h"

#include "MTmain.h"

void TTrainer::Initialize(const TTrainingMenu& m) {
    // SetMenu comes first because it may throw.
    FRec->SetMenu(m);
    FCurrent = -3;
}

TChord TTrainer::GetChord() const {
    if (FCurrent < -3) return {MtRandomRange(21, 108)};
    if (FCurrent < 0 || FCurrent >= FRec->NumRecords()) return {};
    return FRec->Menu()->GetChords(FRec->GetCorrects(FCurrent));
}

bool TTrainer::Answer(int32_t a) {
    if (FCurrent >= 0 && FCurrent < FRec->NumRecords()) FRec->SetAnswers(FCurrent, a);
    ++FCurrent;
    return FCurrent >= FRec->NumRecords();
}

int32_t TTrainer::GetCorrectAnswerIndex() const {
    if (FCurrent < 0 || FCurrent >= FRec->NumRecords()) return -1;
    return FRec->GetCorrectAnswers(FCurrent);
}
