/*
 * Looks for .sf2 and .sf3 files in the usual data folders, ranks them by file name, and tests
 * separately whether a path starts like a soundfont. The folder list feeds the scan, which
 * resolves links, drops repeats and describes each real file; rank and name then order the result.
 * The scan does not look inside files, so a listed one can still fail the header test. Nothing is
 * kept between calls.
 */
#include "SoundFonts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "Texts.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of UTF-8 names can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool IsSoundFontName(const fs::path& p) {
    const std::string ext = Lower(p.extension().string());
    return ext == ".sf2" || ext == ".sf3";
}

}  // namespace

std::vector<std::string> SoundFontFolders() {
    std::vector<std::string> bases;
    // Relative entries are invalid in either variable and ignored.
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home == '/')
        bases.push_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h)
        bases.push_back(std::string(h) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Running to from == size handles the last entry, which no colon ends. "/a::/b" gives [0,2),
    // the empty [3,3), which is dropped, and [4,6); from is then 7 and the loop ends.
    for (size_t from = 0; from <= list.size();) {
        const size_t to = std::min(list.find(':', from), list.size());
        if (const std::string d = list.substr(from, to - from); !d.empty() && d.front() == '/') bases.push_back(d);
        from = to + 1;
    }
    std::vector<std::string> folders;
    for (const std::string& b : bases)
        for (const char* sub : {"soundfonts", "sounds/sf2", "sounds/sf3"}) folders.push_back(b + "/" + sub);
    return folders;
}

TSoundFontFile DescribeSoundFont(const std::string& path) {
    TSoundFontFile f;
    f.Path = path;
    std::string name = fs::path(path).stem().string();
    std::replace(name.begin(), name.end(), '_', ' ');
    f.Name = name;
    const std::string lower = Lower(name);
    // Underscores are already spaces here, so MuseScore_General.sf3 matches "musescore general"
    // and ranks 0.
    f.Rank = lower.starts_with("musescore general") ? 0
             : lower.starts_with("fluidr3")         ? 1
             : lower.starts_with("timgm6mb")        ? 2
                                                    : 3;
    return f;
}

std::vector<TSoundFontFile> InstalledSoundFonts(const std::vector<std::string>& folders) {
    std::vector<TSoundFontFile> found;
    std::set<fs::path> seen;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!IsSoundFontName(it->path())) continue;
            // Debian's default-GM.sf2 and the like are links to a file listed under its own name.
            const fs::path real = fs::canonical(it->path(), ec);
            // Both the link's and its target's names must have a soundfont extension. The insert
            // comes last, so only files that passed the other tests enter seen. A dangling link is
            // skipped.
            if (ec || !fs::is_regular_file(real, ec) || !IsSoundFontName(real) || !seen.insert(real).second) {
                ec.clear();
                continue;
            }
            found.push_back(DescribeSoundFont(real.string()));
        }
    }
    // Stable, so files equal in rank and name keep the order of their folders.
    std::stable_sort(found.begin(), found.end(), [](const TSoundFontFile& a, const TSoundFontFile& b) {
        return a.Rank != b.Rank ? a.Rank < b.Rank : a.Name < b.Name;
    });
    return found;
}

std::string SoundFontProblem(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (path.empty() || !fs::exists(st)) return Tx("SoundFonts", "ファイルがありません");
    if (!fs::is_regular_file(st)) return Tx("SoundFonts", "ファイルではありません");
    std::ifstream in(path, std::ios::binary);
    // Bytes 4 to 7, the RIFF size, are not checked; a file under 12 bytes fails the read and is
    // refused.
    char head[12] = {};
    if (!in) return Fill(Tx("SoundFonts", "読めません（%1）"), {std::strerror(errno)});
    // A SoundFont 2 or 3 file is a RIFF file of the form "sfbk".
    if (!in.read(head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
        return Tx("SoundFonts", "サウンドフォント（.sf2、.sf3）ではありません");
    return {};
}
