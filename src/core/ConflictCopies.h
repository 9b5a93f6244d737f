#pragma once
// The copies a sync engine makes of a file that two computers changed before
// they met: Syncthing keeps one version under the file's name and renames
// the other "records.sync-conflict-20261217-101010-ABCDEFG.dat"; Nextcloud
// "records (conflicted copy 2026-12-17 101010).dat"; Dropbox
// "records (laptop's conflicted copy 2026-12-17).dat". The program merges
// them into the files they are copies of, then moves them into the folder's
// merged/ subfolder, never deleting one.
#include <optional>
#include <string>
#include <vector>

// The files of a learner's folder (and of the data folder) that a conflict
// copy can be of.
inline constexpr const char* kRecordsFile = "records.dat";
inline constexpr const char* kMenusFile = "menus.dat";
inline constexpr const char* kConfigFile = "config.ini";
inline constexpr const char* kLearnersFile = "learners.txt";
inline constexpr const char* kLastLearnerFile = "last-learner.txt";
// Where merged copies go, inside the folder they were found in.
inline constexpr const char* kMergedFolder = "merged";

struct TConflictCopy {
    enum class TEngine { Syncthing, Nextcloud, OwnCloud, Dropbox };
    std::string Path;      // the copy (its folder as given to FindConflictCopies)
    std::string Original;  // the file it is a copy of: "records.dat"
    TEngine Engine = TEngine::Syncthing;
    std::string Device;  // the other computer as the engine names it; may be empty
};

// What fileName (a name, no folder) is a conflict copy of, when it is one of
// one of the files above. A name that only looks like one ("records.dat.bak",
// "records (copy).dat") is none.
std::optional<TConflictCopy> ConflictCopyOf(const std::string& fileName);

// The conflict copies in folder (not in its subfolders), by name; none when
// the folder cannot be read.
std::vector<TConflictCopy> FindConflictCopies(const std::string& folder);

// Moves the copy at path into merged/ beside it (made when missing), under
// its own name or, when that is taken, the first free "NAME-2.EXT",
// "NAME-3.EXT" ...; never over another file. Returns where it went; throws
// EWriteError saying why when it cannot be moved.
std::string MoveToMerged(const std::string& path);
