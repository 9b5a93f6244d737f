#pragma once
// Where the program keeps its files, and what it does with one it cannot read.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

// Reads one environment variable; nullopt when it is not set.
using TEnvironment = std::function<std::optional<std::string>(const std::string& name)>;
// The process's own environment.
std::optional<std::string> SystemEnvironment(const std::string& name);

// $SORVENNA_DATA_DIR, else $XDG_DATA_HOME/sorvenna, else ~/.local/share/sorvenna.
std::string DataFolder(const TEnvironment& env = SystemEnvironment);

// "20261215-093000": now in local time, for names of files moved aside.
std::string LocalStamp(std::time_t now);

// "records.dat" -> "records.dat.damaged-20261215-093000" (local time).
std::string SetAsideName(const std::string& path, std::time_t now);

// Renames a file that failed to load so that nothing writes over it. Returns
// the new name, or an empty text when it could not be renamed. A name taken by
// an earlier failure in the same second gets "-2", "-3", ... appended.
std::string SetAside(const std::string& path, std::time_t now = std::time(nullptr));
