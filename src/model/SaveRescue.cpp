/*
 * Saves content under a new time-stamped name rather than over the given file. It first tries that
 * file's own folder and, if this throws, the user's state folder; the path that worked is
 * returned. When both fail, the error thrown carries both messages.
 */
#include "SaveRescue.h"

#include <cstdlib>
#include <filesystem>

#include "Errors.h"
#include "FileStream.h"
#include "Texts.h"

namespace fs = std::filesystem;

std::string RescueName(const std::string& fileName, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return fileName + ".unsaved-" + stamp;
}

std::string RescueFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is invalid and ignored.
    if (state && *state && fs::path(state).is_absolute()) return (fs::path(state) / "sorvenna").string();
    const char* home = std::getenv("HOME");
    // With HOME unset or empty this gives /tmp/.local/state/sorvenna.
    return (fs::path(home && *home ? home : "/tmp") / ".local/state/sorvenna").string();
}

namespace {
// A name in folder that does not exist yet.
fs::path FreeName(const fs::path& folder, const std::string& base) {
    std::error_code ec;
    // Tries base, then base-2 up to base-99.
    for (int n = 1; n < 100; ++n) {
        const fs::path p = folder / (n == 1 ? base : base + "-" + std::to_string(n));
        // Looks at the name itself without following links, so a dangling link counts as taken.
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
    throw EWriteError(Fill(Tx("SaveRescue", "フォルダー \"%1\" に空いた名前がありません"), {folder.string()}));
}
}  // namespace

std::string RescueSave(const std::string& path, const std::function<void(TStream&)>& write, std::time_t now) {
    const fs::path file(path);
    const std::string base = RescueName(file.filename().string(), now);
    // A bare file name has an empty parent, which means the current folder.
    const fs::path beside = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string firstError;
    try {
        const fs::path target = FreeName(beside, base);
        SaveFileAtomically(target.string(), write);
        return target.string();
    } catch (const std::exception& e) {
        firstError = e.what();
    }
    try {
        const fs::path folder = RescueFolder();
        std::error_code ec;
        fs::create_directories(folder, ec);
        const fs::path target = FreeName(folder, base);
        // write may run a second time here, after a failed first attempt, so it must produce the
        // whole content on each call.
        SaveFileAtomically(target.string(), write);
        return target.string();
    } catch (const std::exception& e) {
        throw EWriteError(firstError + "\n" + e.what());
    }
}
