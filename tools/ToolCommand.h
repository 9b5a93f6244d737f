#pragma once
// What sorvenna-data's commands that live in files of their own get from the
// command line, and how they refuse it.
#include <map>
#include <string>
#include <vector>

#include "DataCommand.h"

struct TCommandLine {
    std::vector<std::string> Files;  // the arguments that are no options
    // The options a command takes with a value, by name ("--from"): the last one given.
    std::map<std::string, std::string> Values;
};

// report --from DATE --to DATE --pdf FILE [--profile NAME]: the practice record of a learner.
int ReportCommand(const TCommandLine& line);
// class FOLDER... [--pdf FILE]: one CSV row per learner of the folders.
int ClassCommand(const TCommandLine& line);
// conflicts [FOLDER] [--profile NAME]: the conflict copies a sync engine left
// and what merging them would add, changing nothing.
int ConflictsCommand(const TCommandLine& line);
