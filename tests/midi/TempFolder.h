#pragma once
// A folder of the test's own under /tmp, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

struct TTempDir {
    TTempDir() {
        char name[] = "/tmp/sorvenna-midi-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
        Path = name;
    }
    ~TTempDir() { std::filesystem::remove_all(Path); }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    // A path inside, its folders made.
    std::string File(const std::string& name) const {
        const auto p = std::filesystem::path(Path) / name;
        std::filesystem::create_directories(p.parent_path());
        return p.string();
    }
    std::string Path;
};
