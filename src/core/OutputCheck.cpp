/*
 * Copies the device's state into FState and hands it to the listeners, either at once through
 * Check or when the timer that NoteSent starts runs out.
 */
#include "OutputCheck.h"

#include "uMidi.h"

std::string TOutputState::Hint() const { return Open ? Problem : Tx("OutputCheck", TOutputCheck::kNotOpen); }

TOutputCheck::TOutputCheck(TMidiDevice& device, TClock& clock)
    : FDevice(device), FTimer(clock.MakeTimer([this] { Check(); })) {}

TOutputCheck::~TOutputCheck() = default;

void TOutputCheck::NoteSent() { FTimer->Start(kAfterNoteMs); }

void TOutputCheck::Check() {
    FState.Open = FDevice.IsOpen();
    FState.Problem = FState.Open ? FDevice.OutputProblem() : std::string();
    OnCheck.Notify(FState);
}
