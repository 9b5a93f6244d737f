#pragma once
// The learners who share one data folder.
//
// The first learner's files are the data folder's own (menus.dat, records.dat,
// config.ini), so nothing moves for a family that never adds a learner. Every
// further learner has a folder of their own, <data>/learners/<name>/, with the
// same three files. The list is <data>/learners.txt: UTF-8, one name a line,
// the first learner's (display) name first. Without the file there is one
// learner, named kFirstLearnerName.
//
// Names are UTF-8. A learner's folder is named after them, and the program's
// texts are CP932, so a name must be a sound folder name that CP932 can hold.
//
// The learner used last is kept beside the list, in <data>/last-learner.txt
// (UTF-8, one line), so that a start without a chosen learner opens theirs.
#include <cstddef>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileIdentity.h"

// A refused name, an unknown learner or a folder that cannot be made or moved;
// the message is Japanese and shown as it is.
struct EProfileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The first learner's name until it is renamed.
inline constexpr const char* kFirstLearnerName = "学習者1";
// The longest name, in characters.
inline constexpr size_t kMaxLearnerNameLength = 40;

// Throws EProfileError saying why name cannot be a learner's name (empty, a
// folder separator, a leading ".", control characters, leading or trailing
// spaces, not in CP932, too long). Does not look at the names in use.
void CheckLearnerName(const std::string& name);

class TProfiles {
public:
    // Reads <dataFolder>/learners.txt, if there is one. Throws EReadError when
    // it cannot be read or holds a name that is refused or used twice.
    explicit TProfiles(std::string dataFolder);

    const std::string& Folder() const { return FFolder; }
    // Every learner, the first learner first, then in the order added.
    const std::vector<std::string>& Names() const { return FNames; }
    size_t Count() const { return FNames.size(); }
    // The index of the learner named so, letter case ignored.
    std::optional<size_t> Find(const std::string& name) const;
    // The folder that holds that learner's menus.dat, records.dat and
    // config.ini: the data folder for the first learner. Throws EProfileError
    // for an unknown name.
    std::string FolderOf(const std::string& name) const;

    // A new learner with an empty folder of their own, last in the list (the
    // program installs the default menu and starts an empty history there).
    // Returns the folder. Throws EProfileError for a refused or used name, or
    // when a folder of that name is already there.
    std::string Add(const std::string& name);
    // Renames a learner and moves their folder; the first learner only gets
    // the new name. Letter case alone may change.
    void Rename(const std::string& name, const std::string& newName);
    // Takes a learner off the list and moves their folder aside, never
    // deleting it: <data>/learners/.removed-<name>-YYYYMMDD-HHMMSS (local
    // time). Returns where it went, empty when the learner had no folder.
    // The first learner cannot be removed.
    std::string Remove(const std::string& name, std::time_t now = std::time(nullptr));

    // The learner a start without a chosen one opens: the one remembered, as
    // listed, while they are still on the list (letter case ignored), else
    // the first learner. Never throws: a missing or unreadable file is no
    // learner remembered.
    std::string StartLearner() const;
    // Remembers name as the learner used last (written atomically). Throws
    // EProfileError for an unknown name and EWriteError when it cannot be
    // written. Renaming them keeps them remembered; removing them forgets them.
    void RememberLearner(const std::string& name);

    // Another computer's learners (the data folder kept by a sync engine):
    // when learners.txt changed on disk since it was last read or written
    // here, the names it holds that the list lacks join the list, after the
    // others; the file is saved again when it lacks any of ours. A file that
    // cannot be read is set aside as at the start (SetAside) and ours saved.
    // Add, Rename and Remove do this first. Returns the names added; throws
    // EWriteError when the list cannot be saved.
    std::vector<std::string> MergeFromDisk();
    // The same with a conflict copy of learners.txt (which stays where it
    // is); throws EReadError, nothing added, when it cannot be read.
    std::vector<std::string> MergeNamesFrom(const std::string& path);

private:
    size_t IndexOf(const std::string& name) const;
    void CheckNew(const std::string& name, std::optional<size_t> except) const;
    std::string LearnerFolder(const std::string& name) const;
    void Save();
    bool IsRemembered(size_t i) const;
    void SaveLast(const std::string& name) const;

    std::vector<std::string> Join(const std::vector<std::string>& names);

    std::string FFolder;
    TFileIdentity FKnown;  // learners.txt as last read or written
    std::vector<std::string> FNames;
    std::string FLast;  // as last-learner.txt has it, possibly no learner at all
};

// The names of a list of learners (learners.txt or a copy of it), each
// checked as a learner's name and against the names before it; none when
// there is no such file. Throws EReadError saying which line is wrong.
std::optional<std::vector<std::string>> ReadLearnerList(const std::string& path);

// The window's title: "Sorvenna", or "Sorvenna — たろう" when more than one
// learner shares the data folder.
std::string LearnerTitle(const TProfiles& profiles, const std::string& name);

// The folder of the learner `name` in dataFolder, for `--profile NAME`;
// throws EProfileError (unknown learner) or EReadError (learners.txt).
std::string ResolveProfileFolder(const std::string& dataFolder, const std::string& name);
