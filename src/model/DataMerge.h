#pragma once
// Joining the histories of two computers: two records files into one, or two
// menus files into one, as `sorvenna-data merge` does and as the program does
// with what a sync engine brings from another computer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MenuManager.h"
#include "RecordManager.h"

// What a merge kept: entries from each side, and b's entries left out as
// already held.
struct MergeCounts {
    int64_t fromA = 0;
    int64_t fromB = 0;
    int64_t duplicates = 0;
};

// One side of a merge of runs, read through calls so that no side's stored
// form need be held whole: the number of runs, each one's date, and its
// stored form (its date and record as records.dat stores them), which Form
// may write into the buffer it is given and return, or return from memory of
// its own.
struct TRunSide {
    int32_t Count = 0;
    std::function<double(int32_t i)> Date;
    std::function<std::string_view(int32_t i, std::string& buffer)> Form;
};

// The runs of a merge in their order: a run of a as its index, a run of b as
// -1 - its index.
struct TRunMergePlan {
    std::vector<int32_t> Order;
    MergeCounts Counts;
};

// Every run of a and of b in date order, each side keeping its own order (a
// file's runs are in the order they were made even when the clock went
// back). A run of b is left out when it is exactly a run of a: the same date
// and record, byte for byte as the file stores them. Each run of a stands for
// one run of b, so merging a file with itself gives it unchanged, and nothing
// within one side is ever dropped. Two runs with the same date and any
// difference are both kept. A run with a date that is not a number keeps its
// place after the run before it in its own side. On a tie a's run comes first.
TRunMergePlan PlanRunMerge(const TRunSide& a, const TRunSide& b);

// The side of a store (its runs' stored forms made on demand).
TRunSide RunSideOf(const TRecordManager& store);

// The plan over two stores, carried out into out (which is emptied first).
MergeCounts MergeRecords(const TRecordManager& a, const TRecordManager& b, TRecordManager& out);

// Whether `held` stands for `menu`: the same question count and chords with
// the same names, and the same title apart from the mark a merge adds.
bool SameMenuApartFromMark(const TTrainingMenu& held, const TTrainingMenu& menu);
// "三和音（別のコンピューター）": the title of a menu from another computer
// whose own title names another menu already. The first of the marked titles
// that no menu of `menus` uses (numbered from the second on).
std::string MarkedTitle(const TMenuManager& menus, const std::string& title);

// Adds to `into`, in from's order, each menu of `from` that `into` does not
// hold yet (SameMenuApartFromMark); one whose title another menu of `into`
// already uses is added under MarkedTitle, so that both are kept and can be
// told apart. A menu twice in `from` is added once: menus are choices, not
// history. fromB counts the menus added, duplicates those left out.
MergeCounts MergeMenusInto(TMenuManager& into, const TMenuManager& from);

// The menus of a, all in their order, then MergeMenusInto with b; out is
// emptied first.
MergeCounts MergeMenus(const TMenuManager& a, const TMenuManager& b, TMenuManager& out);
