// sorvenna-data conflicts: the conflict copies a sync engine left in the data
// folder, and what the program's merge would take from each. Changes nothing.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "ConflictCopies.h"
#include "Cp932.h"
#include "DataFileError.h"
#include "DataMerge.h"
#include "Errors.h"
#include "FileStream.h"
#include "Profiles.h"
#include "DataFolder.h"
#include "SyncRead.h"
#include "ToolCommand.h"
#include "ToolTexts.h"

namespace fs = std::filesystem;

namespace {

// The device follows the engine when it is known, as in "Syncthing, laptop". Any engine other than
// the three tested is named Dropbox.
std::string Engine(const TConflictCopy& copy) {
    using E = TConflictCopy::TEngine;
    const char* name = copy.Engine == E::Syncthing   ? "Syncthing"
                       : copy.Engine == E::Nextcloud ? "Nextcloud"
                       : copy.Engine == E::OwnCloud  ? "ownCloud"
                                                     : "Dropbox";
    return copy.Device.empty() ? name : std::string(name) + ", " + copy.Device;
}

// What the program's merge starts from: the folder's own file, as far as it
// can be read (what cannot is said on stderr).
template <class Store>
void LoadOwn(Store& store, const std::string& path) {
    // A file that is not there is no error: the store stays empty and the copies are measured
    // against nothing.
    if (!fs::exists(path)) return;
    try {
        store.LoadFromFile(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {path, e.what()}).c_str());
    }
}

// Summed over all folders of one ListConflicts call. Copies counts every copy found, while the
// other three count only what merging would add, not what was read.
struct TTotals {
    int64_t Copies = 0, Runs = 0, Menus = 0, Learners = 0;
};

// Works in two passes over the same list: the first gathers the records and menus copies so that
// each kind is read in one call, the second prints one line per copy in the order given. Problems
// with a copy are printed in its line and do not reach the exit status.
void ReportFolder(const std::string& folder, const std::vector<TConflictCopy>& copies, TTotals& totals) {
    Out(folder + ":\n");
    if (copies.empty()) {
        Out(Tr(ToolText{"  no conflict copies\n", "  競合コピーはありません\n"}));
        return;
    }
    totals.Copies += static_cast<int64_t>(copies.size());
    auto name = [](const TConflictCopy& c) { return fs::path(c.Path).filename().string(); };
    std::vector<TSyncSource> records, menus;
    for (const TConflictCopy& c : copies) {
        // The order of copies is kept within each list, because the second pass matches results to
        // copies by position alone.
        if (c.Original == kRecordsFile) records.push_back({c.Path, true, {}});
        if (c.Original == kMenusFile) menus.push_back({c.Path, true, {}});
    }
    // Filled only when there is a records copy; the second pass dereferences it only for such a
    // copy, so it is never empty there.
    std::optional<TRecordsMerge> runs;
    if (!records.empty()) {
        TRecordManager own;
        LoadOwn(own, (fs::path(folder) / kRecordsFile).string());
        runs = ReadRecordsToMerge(TRecordsImage(own), records);
    }
    // Declared outside the if because the second pass goes on merging into it.
    TMenuManager ownMenus;
    if (!menus.empty()) LoadOwn(ownMenus, (fs::path(folder) / kMenusFile).string());
    const std::vector<TMenusRead> menusRead = ReadMenusToMerge(menus);
    std::optional<std::vector<std::string>> learners;
    // Positions in the records and the menus results. For the copies records, menus, records the
    // lines use Outcomes[0], menusRead[0] and Outcomes[1]. Each must step exactly once per copy of
    // its kind, or later lines would show another copy's numbers.
    size_t r = 0, m = 0;
    for (const TConflictCopy& c : copies) {
        const std::string head = "  " + name(c) + " (" + Engine(c) + "): ";
        if (c.Original == kRecordsFile || c.Original == kMenusFile) {
            const bool isRuns = c.Original == kRecordsFile;
            int64_t added;
            const TSyncOutcome* outcome;
            if (isRuns) {
                // The runs to add were already counted by ReadRecordsToMerge; menus are counted
                // only now, by merging them.
                outcome = &runs->Outcomes[r++];
                added = outcome->Added;
                totals.Runs += added;
            } else {
                outcome = &menusRead[m].Outcome;
                // Every menus copy is merged into the same ownMenus, one after the other, so the
                // order of the copies matters for the counts. m steps here and not in the line
                // above, which still needs the old value.
                added = MergeMenusInto(ownMenus, *menusRead[m++].Menus).fromB;
                totals.Menus += added;
            }
            const TSyncOutcome& o = *outcome;
            // What was read and what is new are kept apart. A copy that broke off still reports
            // both, and its additions are already in the totals.
            const std::string read = std::to_string(o.Read), fresh = std::to_string(added);
            if (o.Error)
                Out(head + Tr(isRuns
                                  ? ToolText{"cannot be read in full: {1}; of the {2} runs read, {3} would be added\n",
                                             "全部は読めません: {1}。読めた練習記録 {2} 件のうち {3} 件が加わります\n"}
                                  : ToolText{"cannot be read in full: {1}; of the {2} menus read, {3} would be added\n",
                                             "全部は読めません: {1}。読めたメニュー {2} 件のうち {3} 件が加わります\n"},
                              {WhatOf(o.Error), read, fresh}));
            else
                Out(head + Tr(isRuns ? ToolText{"{1} runs, {2} of them would be added\n",
                                                "練習記録 {1} 件、うち {2} 件が加わります\n"}
                                     : ToolText{"{1} menus, {2} of them would be added\n",
                                                "メニュー {1} 件、うち {2} 件が加わります\n"},
                              {read, fresh}));
        } else if (c.Original == kLearnersFile) {
            // Read at the first learners copy of the folder and then kept for the later ones.
            if (!learners) {
                try {
                    learners = TProfiles(folder).Names();
                } catch (const std::exception&) {
                    // An empty list rather than no list: the loop below can go on, and the next
                    // copy does not try to read the file again. Every name after a copy's first
                    // line then counts as new, unless it is repeated.
                    learners.emplace();
                }
            }
            try {
                // No list read counts as an empty one and gives "no learners to add".
                const std::vector<std::string> theirs = ReadLearnerList(c.Path).value_or(std::vector<std::string>{});
                std::string added;
                // The first line is the first learner, whatever their name there.
                for (size_t i = 1; i < theirs.size(); ++i) {
                    // Names are compared in their CP932 form through SameTextCI, not as UTF-8
                    // bytes.
                    bool held = false;
                    for (const std::string& n : *learners)
                        held = held || SameTextCI(Utf8ToCp932(n), Utf8ToCp932(theirs[i]));
                    if (held) continue;
                    // Joining the list at once keeps a name from being counted twice. If two
                    // copies both bring the new name "B", the first line shows it, the second says
                    // there are no learners to add, and the total grows by 1.
                    learners->push_back(theirs[i]);
                    added += (added.empty() ? "" : ", ") + theirs[i];
                    ++totals.Learners;
                }
                Out(head + (added.empty()
                                ? std::string(Tr(ToolText{"no learners to add\n", "加わる学習者はいません\n"}))
                                : Tr(ToolText{"learners to add: {1}\n", "加わる学習者: {1}\n"}, {added})));
            } catch (const std::exception& e) {
                Out(head + Tr(ToolText{"cannot be read: {1}\n", "読めません: {1}\n"}, {e.what()}));
            }
        } else {
            // Files of other kinds are not merged, so they count among the copies but add nothing
            // to the other totals.
            Out(head + Tr(ToolText{"would be moved aside; the current {1} is kept\n",
                                   "脇に移すだけで、今の {1} を使い続けます\n"},
                          {c.Original}));
        }
    }
}

// The folder of every learner of the data folder, the first learner's (the
// data folder itself) first; the data folder alone when learners.txt cannot
// be read.
std::vector<std::string> LearnerFolders(const std::string& dataFolder) {
    std::vector<std::string> folders;
    try {
        const TProfiles profiles(dataFolder);
        for (const std::string& name : profiles.Names()) folders.push_back(profiles.FolderOf(name));
    } catch (const std::exception&) {
        // Assigning replaces whatever the loop had already collected, so a failure halfway leaves
        // no partial list.
        folders = {dataFolder};
    }
    return folders;
}

// Reports on stdout, folder by folder, each conflict copy and what merging it
// would add, as the program would merge them (one after the other, into the
// folder's own files). Returns the exit status: 0, or 1 when a folder cannot
// be read.
int ListConflicts(const std::vector<std::string>& folders) {
    int status = 0;
    TTotals totals;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            // A learner whose folder another computer has not brought yet has nothing here.
            if (!fs::exists(folder, ec) && folders.size() > 1) continue;
            // Reached by a path that exists but is no directory, and by a missing folder when it
            // is the only one asked for.
            std::fprintf(
                stderr, "%s\n",
                Tr("{1}: cannot be read: {2}", {folder, Tr(ToolText{"not a folder", "フォルダーではありません"})})
                    .c_str());
            // The status stays 1, but the remaining folders are still reported and counted.
            status = 1;
            continue;
        }
        ReportFolder(folder, FindConflictCopies(folder), totals);
    }
    Out(Tr(ToolText{"conflict copies: {1}; merging them would add runs: {2}, menus: {3}, learners: {4}\n",
                    "競合コピー: {1} 件。取り込むと加わるもの: 練習記録 {2} 件、メニュー {3} 件、学習者 {4} 人\n"},
           {std::to_string(totals.Copies), std::to_string(totals.Runs), std::to_string(totals.Menus),
            std::to_string(totals.Learners)}));
    if (totals.Copies > 0)
        Out(Tr(ToolText{"Nothing was changed: Sorvenna merges them when it starts or sees them.\n",
                        "何も変更していません: Sorvenna が起動時やコピーを見つけたときに取り込みます。\n"}));
    return status;
}

}  // namespace

// The three forms exclude each other: a FOLDER is looked at by itself, --profile picks one
// learner's folder, and with neither all learners of the data folder are gone through.
int ConflictsCommand(const TCommandLine& line) {
    const auto profile = line.Values.find("--profile");
    if (line.Files.size() > 1 || (profile != line.Values.end() && !line.Files.empty()))
        throw UsageError(Tr(ToolText{"conflicts takes at most one FOLDER, or --profile",
                                     "conflicts に書けるのは FOLDER 1 つまたは --profile です"}));
    if (!line.Files.empty()) return ListConflicts(line.Files);
    if (profile == line.Values.end()) return ListConflicts(LearnerFolders(DataFolder()));
    try {
        return ListConflicts({ResolveProfileFolder(DataFolder(), profile->second)});
    } catch (const EProfileError& e) {
        // A profile that cannot be resolved is reported as a mistake in the command line, like the
        // wrong arguments above.
        throw UsageError(e.what());
    }
}
