/*
 * Picks the data directory through a caller-supplied environment lookup, and moves an unreadable
 * file to an unused timestamped name beside it.
 */
#include "DataFolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

std::optional<std::string> SystemEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::string DataFolder(const TEnvironment& env) {
    // Unset and empty look the same here, so both fall through to the next choice.
    const std::string own = env("SORVENNA_DATA_DIR").value_or("");
    if (!own.empty()) return own;
    std::string base = env("XDG_DATA_HOME").value_or("");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (base.empty() || base.front() != '/') base = env("HOME").value_or("") + "/.local/share";
    return base + "/sorvenna";
}

std::string LocalStamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::string SetAsideName(const std::string& path, std::time_t now) { return path + ".damaged-" + LocalStamp(now); }

std::string SetAside(const std::string& path, std::time_t now) {
    const std::string base = SetAsideName(path, now);
    // Tries the plain name first, then "-2" up to "-99".
    for (int n = 1; n < 100; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat st;
        // lstat: a dangling symlink still takes the name.
        if (::lstat(target.c_str(), &st) == 0) continue;
        // rename replaces an existing target silently, hence the check above. A failed rename ends
        // the search; no further name is tried.
        return std::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
    }
    // All 99 names are taken: the file stays where it was.
    return {};
}
