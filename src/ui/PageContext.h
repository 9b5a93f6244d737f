#pragma once
// What the pages share: the objects below the window and its error handling.
// The window fills it before any page exists; nothing here is ever null.
#include <QString>
#include <functional>

class TChordPlayer;
class TDataStores;
class TMidiDevice;
class TRunSession;

struct TPageContext {
    TDataStores* Stores = nullptr;
    TMidiDevice* Device = nullptr;
    TChordPlayer* Player = nullptr;
    TRunSession* Session = nullptr;
    // Runs a handler; a model error becomes an error box instead of escaping into Qt.
    std::function<void(const std::function<void()>&)> Guarded;
    std::function<void(const QString&)> ShowError;
    std::function<void()> Beep;
    // Asks a yes/no question; true for yes.
    std::function<bool(const QString&)> Confirm;
};
