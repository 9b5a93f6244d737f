#pragma once
// Reading what another computer wrote into a learner's folder (a records.dat
// or menus.dat the sync engine replaced, conflict copies of them) and working
// out the merge, on a thread that is not the owner's: the owner's thread then
// only moves pointers into place (TRecordManager::Rearrange) and takes the
// merged image over, however long the histories are.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "FileIdentity.h"
#include "MenuManager.h"
#include "RecordManager.h"
#include "RecordsImage.h"

struct TSyncSource {
    std::string Path;
    bool Copy = false;       // a conflict copy; else the store's own file, changed on disk
    TFileIdentity Identity;  // as it was looked at before it was read
};

// How one source went.
struct TSyncOutcome {
    TSyncSource Source;
    std::exception_ptr Error;  // it could not be read in full (EDataFileError: what was read counts)
    int32_t Read = 0;          // entries read in full
    int32_t Added = 0;         // of them, new to the merge
};

struct TRecordsMerge {
    int32_t Base = 0;            // the runs of the image the merge was worked out against
    std::vector<int32_t> Order;  // as TRecordManager::Rearrange takes it
    TRecordManager::TAdded Added;
    TRecordsImage Image;  // the base's runs and the added ones, in Order
    std::vector<TSyncOutcome> Outcomes;
    // records.dat was read and lacks some of the merged runs (or could not be
    // read): it must be saved. Without it, any run added must be saved.
    bool FileLacksRuns = false;
    int32_t AddedRuns() const { return static_cast<int32_t>(Added.size()); }
};

// The runs of base (the store's image) and of each source in turn, each new
// run once (PlanRunMerge). A source that fails part-way gives the runs read
// in full before the fault.
TRecordsMerge ReadRecordsToMerge(const TRecordsImage& base, const std::vector<TSyncSource>& sources);

struct TMenusRead {
    TSyncOutcome Outcome;
    std::unique_ptr<TMenuManager> Menus;  // what was read in full
};

// Each source's menus (merged on the owner's thread: menus are few).
std::vector<TMenusRead> ReadMenusToMerge(const std::vector<TSyncSource>& sources);
