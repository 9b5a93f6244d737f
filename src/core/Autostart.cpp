/*
 * Creates, removes and reads the desktop entry that starts the program at login. AutostartFile
 * works out the path, and the other functions take that path as an argument. Writing and removing
 * report failure by EWriteError, while the query answers false when the entry cannot be opened.
 */
#include "Autostart.h"

#include <filesystem>
#include <fstream>

#include "Errors.h"
#include "FileStream.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

const char* const kEntry =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Sorvenna\n"
    "Comment=Reminders of the day's chord practice\n"
    "Comment[ja]=和音の練習の時間をお知らせします\n"
    "Exec=sorvenna --minimized\n"
    "Icon=sorvenna\n"
    "Terminal=false\n"
    "X-GNOME-Autostart-enabled=true\n";

}  // namespace

std::string AutostartFile(const TEnvironment& env) {
    std::string base = env("XDG_CONFIG_HOME").value_or("");
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (base.empty() || base.front() != '/') base = env("HOME").value_or("") + "/.config";
    return base + "/autostart/sorvenna.desktop";
}

void WriteAutostart(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    std::error_code ec;
    // A folder that already exists sets no error. A bare file name has no parent folder, so this
    // is skipped and ec stays clear.
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec)
        throw EWriteError(
            Fill(Tx("Autostart", "自動起動のフォルダー \"%1\" を作成できません: %2"), {folder.string(), ec.message()}));
    // The length leaves out the terminating null, which must not end up in the entry.
    SaveFileAtomically(file, [](TStream& s) { s.Write(kEntry, std::char_traits<char>::length(kEntry)); });
}

void RemoveAutostart(const std::string& file) {
    std::error_code ec;
    // For a missing file, remove returns false but leaves ec clear, so only real failures throw.
    fs::remove(file, ec);
    if (ec)
        throw EWriteError(
            Fill(Tx("Autostart", "自動起動のファイル \"%1\" を削除できません: %2"), {file, ec.message()}));
}

bool AutostartEnabled(const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // Trimming "\r" as well lets an entry with Windows line ends compare equal. Since key and
    // value are trimmed again after the split, "Hidden = true" is read as "Hidden=true".
    const auto trimmed = [](std::string s) {
        const size_t first = s.find_first_not_of(" \t\r");
        if (first == std::string::npos) return std::string();
        return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    };
    // The desktop's session settings switch an entry off in place rather than removing it.
    bool inEntry = false;
    for (std::string line; std::getline(in, line);) {
        line = trimmed(line);
        if (line.starts_with("[")) {
            // Any other group header turns matching off, so the same key under, say, a desktop
            // action does not count.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const size_t eq = line.find('=');
        if (!inEntry || eq == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
        // The comparison is exact, and either key is enough to switch the entry off. Without them
        // the entry counts as on, as does one fresh from WriteAutostart.
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    return true;
}
