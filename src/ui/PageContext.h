#pragma once
// What the pages share: the objects below the window and its error handling.
// The window fills it before any page exists; nothing here is ever null.
// Pages listen to the learner session's events themselves (Subscribe).
#include <QString>
#include <functional>

#include "LearnerSession.h"

class TAnswerPath;
class TChordPlayer;
class TClock;
class TMidiDevice;
class TOutputCheck;
class TPracticeDayKeeper;

struct TPageContext {
    TLearnerSession* Learner = nullptr;  // the learner's stores, settings and run
    TMidiDevice* Device = nullptr;
    TChordPlayer* Player = nullptr;
    TRunSession* Session = nullptr;  // the learner session's run
    TClock* Clock = nullptr;
    TAnswerPath* Answers = nullptr;  // every answer to the run goes through it
    TOutputCheck* Output = nullptr;  // whether chords will sound
    TPracticeDayKeeper* Day = nullptr;     // reminders, tray, midnight, the start at login
    // Runs a handler; a model error becomes an error box instead of escaping into Qt.
    std::function<void(const std::function<void()>&)> Guarded;
    std::function<void(const QString&)> ShowError;
    std::function<void()> Beep;
    // Asks a yes/no question; true for yes.
    std::function<bool(const QString&)> Confirm;

    // The current learner's stores (they change with the learner).
    TDataStores& Stores() const { return Learner->Stores(); }
    const TSettings& Settings() const { return Learner->Settings(); }
};
