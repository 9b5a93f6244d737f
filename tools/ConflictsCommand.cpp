#include "ConflictsCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "ConflictCopies.h"
#include "Cp932.h"
#include "DataFileError.h"
#include "DataMerge.h"
#include "FileStream.h"
#include "Profiles.h"
#include "SyncRead.h"
#include "ToolTexts.h"

namespace fs = std::filesystem;

namespace {

void Out(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }

std::string Engine(const TConflictCopy& copy) {
    using E = TConflictCopy::TEngine;
    const char* name = copy.Engine == E::Syncthing   ? "Syncthing"
                       : copy.Engine == E::Nextcloud ? "Nextcloud"
                       : copy.Engine == E::OwnCloud  ? "ownCloud"
                                                     : "Dropbox";
    return copy.Device.empty() ? name : std::string(name) + ", " + copy.Device;
}

std::string Why(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// What the program's merge starts from: the folder's own file, as far as it
// can be read (what cannot is said on stderr).
template <class Store>
void LoadOwn(Store& store, const std::string& path) {
    if (!fs::exists(path)) return;
    try {
        store.LoadFromFile(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {path, e.what()}).c_str());
    }
}

struct TTotals {
    int64_t Copies = 0, Runs = 0, Menus = 0, Learners = 0;
};

void ReportFolder(const std::string& folder, const std::vector<TConflictCopy>& copies, TTotals& totals) {
    Out(folder + ":\n");
    if (copies.empty()) {
        Out(Tr("  no conflict copies\n"));
        return;
    }
    totals.Copies += static_cast<int64_t>(copies.size());
    auto name = [](const TConflictCopy& c) { return fs::path(c.Path).filename().string(); };
    std::vector<TSyncSource> records, menus;
    for (const TConflictCopy& c : copies) {
        if (c.Original == kRecordsFile) records.push_back({c.Path, true, {}});
        if (c.Original == kMenusFile) menus.push_back({c.Path, true, {}});
    }
    std::optional<TRecordsMerge> runs;
    if (!records.empty()) {
        TRecordManager own;
        LoadOwn(own, (fs::path(folder) / kRecordsFile).string());
        runs = ReadRecordsToMerge(TRecordsImage(own), records);
    }
    TMenuManager ownMenus;
    if (!menus.empty()) LoadOwn(ownMenus, (fs::path(folder) / kMenusFile).string());
    const std::vector<TMenusRead> menusRead = ReadMenusToMerge(menus);
    std::optional<std::vector<std::string>> learners;
    size_t r = 0, m = 0;
    for (const TConflictCopy& c : copies) {
        const std::string head = "  " + name(c) + " (" + Engine(c) + "): ";
        if (c.Original == kRecordsFile || c.Original == kMenusFile) {
            const bool isRuns = c.Original == kRecordsFile;
            int64_t added;
            const TSyncOutcome* outcome;
            if (isRuns) {
                outcome = &runs->Outcomes[r++];
                added = outcome->Added;
                totals.Runs += added;
            } else {
                outcome = &menusRead[m].Outcome;
                added = MergeMenusInto(ownMenus, *menusRead[m++].Menus).fromB;
                totals.Menus += added;
            }
            const TSyncOutcome& o = *outcome;
            const std::string read = std::to_string(o.Read), fresh = std::to_string(added);
            if (o.Error)
                Out(head + Tr(isRuns ? "cannot be read in full: {1}; of the {2} runs read, {3} would be added\n"
                                     : "cannot be read in full: {1}; of the {2} menus read, {3} would be added\n",
                              {Why(o.Error), read, fresh}));
            else
                Out(head +
                    Tr(isRuns ? "{1} runs, {2} of them would be added\n" : "{1} menus, {2} of them would be added\n",
                       {read, fresh}));
        } else if (c.Original == kLearnersFile) {
            if (!learners) {
                try {
                    learners = TProfiles(folder).Names();
                } catch (const std::exception&) {
                    learners.emplace();
                }
            }
            try {
                const std::vector<std::string> theirs = ReadLearnerList(c.Path).value_or(std::vector<std::string>{});
                std::string added;
                // The first line is the first learner, whatever their name there.
                for (size_t i = 1; i < theirs.size(); ++i) {
                    bool held = false;
                    for (const std::string& n : *learners)
                        held = held || SameTextCI(Utf8ToCp932(n), Utf8ToCp932(theirs[i]));
                    if (held) continue;
                    learners->push_back(theirs[i]);
                    added += (added.empty() ? "" : ", ") + theirs[i];
                    ++totals.Learners;
                }
                Out(head + (added.empty() ? Tr("no learners to add\n") : Tr("learners to add: {1}\n", {added})));
            } catch (const std::exception& e) {
                Out(head + Tr("cannot be read: {1}\n", {e.what()}));
            }
        } else {
            Out(head + Tr("would be moved aside; the current {1} is kept\n", {c.Original}));
        }
    }
}

}  // namespace

std::vector<std::string> LearnerFolders(const std::string& dataFolder) {
    std::vector<std::string> folders;
    try {
        const TProfiles profiles(dataFolder);
        for (const std::string& name : profiles.Names()) folders.push_back(profiles.FolderOf(name));
    } catch (const std::exception&) {
        folders = {dataFolder};
    }
    return folders;
}

int ListConflicts(const std::vector<std::string>& folders) {
    int status = 0;
    TTotals totals;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            // A learner whose folder another computer has not brought yet has nothing here.
            if (!fs::exists(folder, ec) && folders.size() > 1) continue;
            std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {folder, Tr("not a folder")}).c_str());
            status = 1;
            continue;
        }
        ReportFolder(folder, FindConflictCopies(folder), totals);
    }
    Out(Tr("conflict copies: {1}; merging them would add runs: {2}, menus: {3}, learners: {4}\n",
           {std::to_string(totals.Copies), std::to_string(totals.Runs), std::to_string(totals.Menus),
            std::to_string(totals.Learners)}));
    if (totals.Copies > 0) Out(Tr("Nothing was changed: Sorvenna merges them when it starts or sees them.\n"));
    return status;
}
