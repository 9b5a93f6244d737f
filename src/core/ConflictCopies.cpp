/*
 * Recognises conflict copies by taking a file name apart: a known file's stem in front, its
 * extension at the end, and nothing but engine marks between them. FindConflictCopies runs that
 * test on the regular files of a folder, and a path it returns can go to MoveToMerged, which
 * renames the file into the merged subfolder. Recognition goes by names and never reads a file's
 * contents. A folder that cannot be read yields an empty or shorter list, while a failed move
 * throws EWriteError.
 */
#include "ConflictCopies.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>

#include "Errors.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

struct TMarkPattern {
    TConflictCopy::TEngine Engine;
    std::regex Pattern;  // matched at the mark's start; group 1, when it matched, the device
};

// What an engine puts between a file's stem and its extension. Device and
// user names can be anything a file name can hold.
const std::vector<TMarkPattern>& MarkPatterns() {
    using E = TConflictCopy::TEngine;
    // Syncthing's device part and Nextcloud's are optional groups, so a mark without one still
    // matches and leaves group 1 unmatched. Dropbox's pattern takes a straight apostrophe or the
    // three UTF-8 bytes of the curly one.
    static const std::vector<TMarkPattern> patterns = {
        {E::Syncthing, std::regex(R"(\.sync-conflict-[0-9]{8}-[0-9]{6}(?:-([A-Za-z0-9]+))?)")},
        {E::Nextcloud, std::regex(R"( \(conflicted copy (?:(.+?) )?[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{6}\))")},
        {E::OwnCloud, std::regex(R"(_conflict-[0-9]{8}-[0-9]{6})")},
        {E::Dropbox,
         std::regex(" \\((.+?)(?:'|\xE2\x80\x99)s conflicted copy [0-9]{4}-[0-9]{2}-[0-9]{2}(?: \\([0-9]+\\))?\\)")},
    };
    return patterns;
}

// One or more marks (a copy of a copy has two) fill middle exactly; the
// first says which engine and device.
std::optional<TConflictCopy> MarksOf(const std::string& middle) {
    std::optional<TConflictCopy> found;
    size_t at = 0;
    // For ".sync-conflict-20261217-101010-ABCDEFG" the first pattern matches all 38 characters, so
    // at reaches the end and the device is ABCDEFG. Each pattern holds fixed text, so a match is
    // never empty and the loop always moves on.
    while (at < middle.size()) {
        bool matched = false;
        for (const TMarkPattern& p : MarkPatterns()) {
            std::smatch m;
            // match_continuous ties the match to position at; without it the search would skip
            // over foreign text in front of a mark.
            if (!std::regex_search(middle.begin() + static_cast<std::ptrdiff_t>(at), middle.end(), m, p.Pattern,
                                   std::regex_constants::match_continuous))
                continue;
            if (!found) found = TConflictCopy{{}, {}, p.Engine, m.size() > 1 && m[1].matched ? m[1].str() : ""};
            at += static_cast<size_t>(m.length(0));
            matched = true;
            break;
        }
        if (!matched) return std::nullopt;
    }
    // Still empty when middle was empty, as the loop then never ran.
    return found;
}

bool Taken(const fs::path& p) {
    struct stat st;
    // lstat: a dangling symlink still takes the name.
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

std::optional<TConflictCopy> ConflictCopyOf(const std::string& fileName) {
    for (const char* original : {kRecordsFile, kMenusFile, kConfigFile, kLearnersFile, kLastLearnerFile}) {
        const std::string name = original;
        // Each of the five names has a dot, so rfind succeeds; ext keeps the dot.
        const size_t dot = name.rfind('.');
        const std::string stem = name.substr(0, dot), ext = name.substr(dot);
        // The size test leaves at least one character for the middle, so "records.dat" is not
        // taken for a copy of itself.
        if (fileName.size() <= name.size() || !fileName.starts_with(stem) || !fileName.ends_with(ext)) continue;
        auto copy = MarksOf(fileName.substr(stem.size(), fileName.size() - stem.size() - ext.size()));
        if (!copy) continue;
        // Just the name at this point; FindConflictCopies puts the folder in front.
        copy->Path = fileName;
        copy->Original = name;
        return copy;
    }
    return std::nullopt;
}

std::vector<TConflictCopy> FindConflictCopies(const std::string& folder) {
    std::vector<TConflictCopy> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one entry that cannot be examined is skipped without
        // ending the loop through ec.
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        if (auto copy = ConflictCopyOf(it->path().filename().string())) {
            copy->Path = (fs::path(folder) / copy->Path).string();
            copies.push_back(std::move(*copy));
        }
    }
    // Directory iteration has no defined order.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
    return copies;
}

std::string MoveToMerged(const std::string& path) {
    const fs::path from(path);
    const fs::path folder = from.parent_path() / kMergedFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw EWriteError(
            Fill(Tx("ConflictCopies", "フォルダー \"%1\" を作れません: %2"), {folder.string(), ec.message()}));
    const std::string stem = from.stem().string(), ext = from.extension().string();
    // n = 1 tries the copy's own name, then "-2" to "-999" go in before the last extension.
    for (int n = 1; n < 1000; ++n) {
        const fs::path to = folder / (n == 1 ? from.filename().string() : stem + "-" + std::to_string(n) + ext);
        // Never over another file: the kernel refuses a taken name itself
        // where the file system can; elsewhere the name is looked at first.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to.string();
        if (errno == EEXIST) continue;
        // EINVAL and ENOSYS mean that the no-replace rename is not supported here, so the code
        // below takes over; other errors are real failures.
        if (errno != EINVAL && errno != ENOSYS)
            throw EWriteError(Fill(Tx("ConflictCopies", "\"%1\" を \"%2\" に移せません: %3"),
                                   {path, folder.string(), std::strerror(errno)}));
        // Plain rename replaces an existing file without complaint, so a taken name has to be
        // passed over first.
        if (Taken(to)) continue;
        if (std::rename(from.c_str(), to.c_str()) == 0) return to.string();
        throw EWriteError(Fill(Tx("ConflictCopies", "\"%1\" を \"%2\" に移せません: %3"),
                               {path, folder.string(), std::strerror(errno)}));
    }
    throw EWriteError(
        Fill(Tx("ConflictCopies", "\"%1\" を移す先の名前が \"%2\" にありません"), {path, folder.string()}));
}
