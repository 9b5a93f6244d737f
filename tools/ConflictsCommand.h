#pragma once
// sorvenna-data conflicts: the conflict copies a sync engine left in the data
// folder, and what the program's merge would take from each. Changes nothing.
#include <string>
#include <vector>

// The folder of every learner of the data folder, the first learner's (the
// data folder itself) first; the data folder alone when learners.txt cannot
// be read.
std::vector<std::string> LearnerFolders(const std::string& dataFolder);

// Reports on stdout, folder by folder, each conflict copy and what merging it
// would add, as the program would merge them (one after the other, into the
// folder's own files). Returns the exit status: 0, or 1 when a folder cannot
// be read.
int ListConflicts(const std::vector<std::string>& folders);
