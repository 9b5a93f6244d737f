#include "Profiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Cp932.h"
#include "DataFolder.h"
#include "Errors.h"
#include "FileStream.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

const char* const kListName = "learners.txt";
const char* const kLastName = "last-learner.txt";
const char* const kLearnersDir = "learners";

bool Taken(const fs::path& p) {
    struct stat st;
    // lstat: a dangling symlink still takes the name.
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::vector<std::string>> ReadLearnerList(const std::string& list) {
    std::ifstream in(list, std::ios::binary);
    if (!in) {
        if (Taken(list)) throw EReadError(Fill(Tx("Profiles", "ファイル \"%1\" を読めません"), {list}));
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // Edited by hand on another system.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        try {
            CheckLearnerName(line);
            for (const std::string& before : names)
                if (SameTextCI(Utf8ToCp932(before), Utf8ToCp932(line)))
                    throw EProfileError(Fill(Tx("Profiles", "学習者「%1」はもういます"), {before}));
        } catch (const EProfileError& e) {
            throw EReadError(
                Fill(Tx("Profiles", "ファイル \"%1\" の %2 行目: %3"), {list, std::to_string(n), e.what()}));
        }
        names.push_back(line);
    }
    if (in.bad()) throw EReadError(Fill(Tx("Profiles", "ファイル \"%1\" を読めません"), {list}));
    return names;
}

void CheckLearnerName(const std::string& name) {
    if (name.empty()) throw EProfileError(Tx("Profiles", "学習者の名前が空です"));
    if (name.find_first_of("/\\") != std::string::npos)
        throw EProfileError(Fill(Tx("Profiles", "学習者の名前に「/」や「\\」は使えません: 「%1」"), {name}));
    // Also "." and "..": and the folders of removed learners start with a dot.
    if (name.front() == '.')
        throw EProfileError(Fill(Tx("Profiles", "学習者の名前を「.」で始めることはできません: 「%1」"), {name}));
    std::string cp932;
    try {
        cp932 = Utf8ToCp932(name);
    } catch (const ECodePageError& e) {
        throw EProfileError(Fill(Tx("Profiles", "学習者の名前に使えない文字があります: %1"), {e.what()}));
    }
    // CP932 holds no character beyond the BMP, so one unit is one character.
    const std::u16string text = Cp932ToUtf16(cp932);
    for (char16_t c : text)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            throw EProfileError(Tx("Profiles", "学習者の名前に制御文字は使えません"));
    const auto space = [](char16_t c) { return c == u' ' || c == u'\u3000'; };
    if (space(text.front()) || space(text.back()))
        throw EProfileError(Fill(Tx("Profiles", "学習者の名前の前後に空白は置けません: 「%1」"), {name}));
    if (text.size() > kMaxLearnerNameLength)
        throw EProfileError(Fill(Tx("Profiles", "学習者の名前は %1 文字までです: 「%2」"),
                                 {std::to_string(kMaxLearnerNameLength), name}));
}

TProfiles::TProfiles(std::string dataFolder) : FFolder(std::move(dataFolder)) {
    // Nothing to say about a remembered learner that cannot be read: the start opens the first one.
    if (std::ifstream last{fs::path(FFolder) / kLastName, std::ios::binary}; last && std::getline(last, FLast)) {
        if (FLast.starts_with("\xEF\xBB\xBF")) FLast.erase(0, 3);
        if (!FLast.empty() && FLast.back() == '\r') FLast.pop_back();
    }
    const std::string list = (fs::path(FFolder) / kListName).string();
    // Looked at before it is read: a file replaced meanwhile is merged later.
    FKnown = FileIdentityOf(list);
    FNames = ReadLearnerList(list).value_or(std::vector<std::string>{});
    if (FNames.empty()) FNames = {kFirstLearnerName};
}

// The first line names the first learner, whose files are the data
// folder's own on both computers: a name given there on one computer alone
// stays its own, and is no further learner.
std::vector<std::string> TProfiles::Join(const std::vector<std::string>& names) {
    std::vector<std::string> added;
    for (size_t i = 1; i < names.size(); ++i)
        if (!Find(names[i])) {
            FNames.push_back(names[i]);
            added.push_back(names[i]);
        }
    return added;
}

std::vector<std::string> TProfiles::MergeFromDisk() {
    const std::string list = (fs::path(FFolder) / kListName).string();
    const TFileIdentity now = FileIdentityOf(list);
    if (now == FKnown) return {};
    std::optional<std::vector<std::string>> theirs;
    try {
        theirs = ReadLearnerList(list);
    } catch (const EReadError&) {
        // A damaged list is not written over: it goes aside, and ours takes
        // its place. Anything but a file stays, and the save says why.
        std::error_code ec;
        if (fs::is_regular_file(list, ec)) SetAside(list);
    }
    std::vector<std::string> added;
    bool lacking = !theirs || !now.Exists;
    if (theirs) {
        for (size_t i = 1; i < FNames.size(); ++i) {
            bool held = false;
            for (const std::string& t : *theirs) held = held || SameTextCI(Utf8ToCp932(t), Utf8ToCp932(FNames[i]));
            lacking = lacking || !held;
        }
        added = Join(*theirs);
    }
    if (lacking)
        Save();
    else
        FKnown = now;
    return added;
}

std::vector<std::string> TProfiles::MergeNamesFrom(const std::string& path) {
    const std::vector<std::string> theirs = ReadLearnerList(path).value_or(std::vector<std::string>{});
    MergeFromDisk();
    const std::vector<std::string> added = Join(theirs);
    if (!added.empty()) {
        try {
            Save();
        } catch (...) {
            FNames.resize(FNames.size() - added.size());
            throw;
        }
    }
    return added;
}

std::optional<size_t> TProfiles::Find(const std::string& name) const {
    std::string key;
    try {
        key = Utf8ToCp932(name);
    } catch (const ECodePageError&) {
        return std::nullopt;  // no learner can have such a name
    }
    for (size_t i = 0; i < FNames.size(); ++i)
        if (SameTextCI(Utf8ToCp932(FNames[i]), key)) return i;
    return std::nullopt;
}

size_t TProfiles::IndexOf(const std::string& name) const {
    if (const std::optional<size_t> i = Find(name)) return *i;
    std::string known;
    const std::string separator = Tx("Profiles", "、");
    const std::string quoted = Tx("Profiles", "「%1」");
    for (const std::string& n : FNames) known += (known.empty() ? "" : separator) + Fill(quoted, {n});
    throw EProfileError(Fill(Tx("Profiles", "学習者「%1」はいません (いるのは %2)"), {name, known}));
}

std::string TProfiles::FolderOf(const std::string& name) const {
    const size_t i = IndexOf(name);
    return i == 0 ? FFolder : LearnerFolder(FNames[i]);
}

std::string TProfiles::LearnerFolder(const std::string& name) const {
    return (fs::path(FFolder) / kLearnersDir / name).string();
}

void TProfiles::CheckNew(const std::string& name, std::optional<size_t> except) const {
    CheckLearnerName(name);
    const std::optional<size_t> i = Find(name);
    if (i && i != except) throw EProfileError(Fill(Tx("Profiles", "学習者「%1」はもういます"), {FNames[*i]}));
}

void TProfiles::Save() {
    std::error_code ec;
    fs::create_directories(FFolder, ec);
    TFileIdentity written;
    SaveFileAtomically((fs::path(FFolder) / kListName).string(),
                       [&](TStream& s) {
                           for (const std::string& name : FNames) {
                               s.Write(name.data(), name.size());
                               s.Write("\n", 1);
                           }
                       },
                       {}, &written);
    FKnown = written;
}

bool TProfiles::IsRemembered(size_t i) const { return Find(FLast) == i; }

void TProfiles::SaveLast(const std::string& name) const {
    std::error_code ec;
    fs::create_directories(FFolder, ec);
    SaveFileAtomically((fs::path(FFolder) / kLastName).string(), [&](TStream& s) {
        s.Write(name.data(), name.size());
        s.Write("\n", 1);
    });
}

std::string TProfiles::StartLearner() const {
    if (const std::optional<size_t> i = Find(FLast)) return FNames[*i];
    return FNames.front();
}

void TProfiles::RememberLearner(const std::string& name) {
    const std::string& listed = FNames[IndexOf(name)];
    // The window remembers the learner at every start: an unchanged one costs no write.
    if (listed == FLast) return;
    SaveLast(listed);
    FLast = listed;
}

std::string TProfiles::Add(const std::string& name) {
    MergeFromDisk();
    CheckNew(name, std::nullopt);
    const std::string folder = LearnerFolder(name);
    // A folder left from elsewhere is not taken over: a new learner starts empty.
    if (Taken(folder))
        throw EProfileError(
            Fill(Tx("Profiles", "フォルダー \"%1\" がすでにあります。別の名前にしてください"), {folder}));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw EProfileError(
            Fill(Tx("Profiles", "学習者「%1」のフォルダー \"%2\" を作れません: %3"), {name, folder, ec.message()}));
    FNames.push_back(name);
    try {
        Save();
    } catch (...) {
        FNames.pop_back();
        fs::remove(folder, ec);  // still empty
        throw;
    }
    return folder;
}

void TProfiles::Rename(const std::string& name, const std::string& newName) {
    MergeFromDisk();
    const size_t i = IndexOf(name);
    CheckNew(newName, i);
    const std::string old = FNames[i];
    if (old == newName) return;
    std::error_code ec;
    const std::string from = LearnerFolder(old), to = LearnerFolder(newName);
    const bool move = i > 0 && Taken(from);
    // A folder left under the new name is not taken over, even by a learner
    // who has no folder yet.
    if (i > 0 && Taken(to) && !(move && fs::equivalent(from, to, ec)))
        throw EProfileError(Fill(Tx("Profiles", "フォルダー \"%1\" がすでにあります。別の名前にしてください"), {to}));
    if (move) {
        fs::rename(from, to, ec);
        if (ec)
            throw EProfileError(
                Fill(Tx("Profiles", "学習者「%1」のフォルダーを \"%2\" に移せません: %3"), {old, to, ec.message()}));
    }
    const bool remembered = IsRemembered(i);
    FNames[i] = newName;
    try {
        // The remembered name first: should the list then fail, putting it
        // back may fail too, and then the next start only opens the first learner.
        if (remembered) SaveLast(newName);
        Save();
    } catch (...) {
        FNames[i] = old;
        if (move) fs::rename(to, from, ec);
        if (remembered) {
            try {
                SaveLast(old);
            } catch (const std::exception&) {
            }
        }
        throw;
    }
    if (remembered) FLast = newName;
}

std::string TProfiles::Remove(const std::string& name, std::time_t now) {
    MergeFromDisk();
    const size_t i = IndexOf(name);
    if (i == 0)
        throw EProfileError(Fill(
            Tx("Profiles", "最初の学習者「%1」は削除できません (そのファイルはデータフォルダーそのものにあります)"),
            {FNames[0]}));
    const std::string learner = FNames[i];
    const std::string from = LearnerFolder(learner);
    std::string aside;
    std::error_code ec;
    if (Taken(from)) {
        const std::string base =
            (fs::path(FFolder) / kLearnersDir / (".removed-" + learner + "-" + LocalStamp(now))).string();
        for (int n = 1; n < 100 && aside.empty(); ++n) {
            const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
            if (Taken(target)) continue;
            fs::rename(from, target, ec);
            if (ec)
                throw EProfileError(Fill(Tx("Profiles", "学習者「%1」のフォルダーを \"%2\" に移せません: %3"),
                                         {learner, target, ec.message()}));
            aside = target;
        }
        if (aside.empty())
            throw EProfileError(Fill(Tx("Profiles", "学習者「%1」のフォルダーを移す先がありません"), {learner}));
    }
    const bool remembered = IsRemembered(i);
    FNames.erase(FNames.begin() + static_cast<std::ptrdiff_t>(i));
    try {
        Save();
    } catch (...) {
        FNames.insert(FNames.begin() + static_cast<std::ptrdiff_t>(i), learner);
        if (!aside.empty()) fs::rename(aside, from, ec);
        throw;
    }
    // Forgotten, so that a new learner given the same name later is not
    // opened in their place (a file that cannot be removed risks only that).
    if (remembered) {
        FLast.clear();
        fs::remove(fs::path(FFolder) / kLastName, ec);
    }
    return aside;
}

std::string LearnerTitle(const TProfiles& profiles, const std::string& name) {
    if (profiles.Count() < 2) return "Sorvenna";
    const std::optional<size_t> i = profiles.Find(name);
    return "Sorvenna — " + (i ? profiles.Names()[*i] : name);
}

std::string ResolveProfileFolder(const std::string& dataFolder, const std::string& name) {
    return TProfiles(dataFolder).FolderOf(name);
}
