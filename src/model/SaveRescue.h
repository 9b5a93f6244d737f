#pragma once
// Where data goes when its own file cannot be written at exit: nothing may be
// lost just because the program is ending.
#include <ctime>
#include <functional>
#include <string>

#include "Stream.h"

// "records.dat" -> "records.dat.unsaved-20261215-093000" (local time).
std::string RescueName(const std::string& fileName, std::time_t now);

// Writes the file through `write` (the whole file, as for
// SaveFileAtomically) to "<path>.unsaved-YYYYMMDD-HHMMSS" beside path or,
// when that fails, to the same name in $XDG_STATE_HOME/sorvenna (default
// ~/.local/state/sorvenna), never over an existing file. Returns the path
// written; throws EWriteError naming both places when neither can be.
std::string RescueSave(const std::string& path, const std::function<void(TStream&)>& write,
                       std::time_t now = std::time(nullptr));
// The folder used when the data folder is not writable.
std::string RescueFolder();
