#pragma once
// Joining the histories of two computers: two records files into one, or two
// menus files into one, as `sorvenna-data merge` does.
#include <cstdint>

#include "MenuManager.h"
#include "RecordManager.h"

// What a merge kept: entries from each side, and b's entries left out as
// already held.
struct MergeCounts {
    int64_t fromA = 0;
    int64_t fromB = 0;
    int64_t duplicates = 0;
};

// Every run of a and of b into out (which is emptied first), in date order,
// each side keeping its own order (a file's runs are in the order they were
// made even when the clock went back). A run of b is left out when it is
// exactly a run of a: the same date and record, byte for byte as the file
// stores them. Each run of a stands for one run of b, so merging a file with
// itself gives it unchanged, and nothing within one side is ever dropped.
// Two runs with the same date and any difference are both kept. A run with a
// date that is not a number keeps its place after the run before it in its
// own file. On a tie a's run comes first.
MergeCounts MergeRecords(const TRecordManager& a, const TRecordManager& b, TRecordManager& out);

// The menus of a, all in their order, then each menu of b that out does not
// hold yet (IsEqual), in b's order; out is emptied first. Unlike runs, a menu
// twice in b is added once: menus are choices, not history.
MergeCounts MergeMenus(const TMenuManager& a, const TMenuManager& b, TMenuManager& out);
