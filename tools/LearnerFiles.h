#pragma once
// A learner's files as the teacher's commands read them: records.dat and
// menus.dat of the learner's folder, either missing meaning none yet.
#include <string>

#include "MenuManager.h"
#include "RecordManager.h"

// False, with why set (one line: the file and the reason), when a file is
// there but cannot be read in full: figures from part of a history would
// pass for the whole.
bool LoadLearnerFiles(const std::string& folder, TRecordManager& records, TMenuManager& menus, std::string& why);
