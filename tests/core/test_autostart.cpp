// The autostart entry on real temporary folders: where it goes, what it
// holds, that the desktop accepts it, and switching it off again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "Autostart.h"
#include "Errors.h"

namespace fs = std::filesystem;

namespace {

// Owns its folder and deletes it with everything inside when it goes out of scope. Do not copy it:
// the first copy destroyed would take the folder from the other.
struct TempFolder {
    fs::path Path;
    TempFolder() {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters
        // in place.
        char tmpl[] = "/tmp/sorvenna-autostart-XXXXXX";
        Path = ::mkdtemp(tmpl);
    }
    ~TempFolder() { fs::remove_all(Path); }
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(Autostart, FileFollowsXdgConfigHome) {
    // Unset and empty are separate rows because an environment can hold either; both must fall
    // back to .config under HOME.
    const struct {
        std::optional<std::string> config;
        const char* file;
    } cases[] = {
        {"/home/hana/cfg", "/home/hana/cfg/autostart/sorvenna.desktop"},
        {std::nullopt, "/home/taro/.config/autostart/sorvenna.desktop"},
        {"", "/home/taro/.config/autostart/sorvenna.desktop"},
        {"cfg", "/home/taro/.config/autostart/sorvenna.desktop"},  // relative: invalid, ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config.value_or("(unset)"));
        // Stands in for the process environment, so the test neither reads nor changes the real
        // one. The return type is spelled out because the branches return different types.
        const TEnvironment env = [&](const std::string& name) -> std::optional<std::string> {
            if (name == "XDG_CONFIG_HOME") return c.config;
            if (name == "HOME") return "/home/taro";
            return std::nullopt;
        };
        EXPECT_EQ(AutostartFile(env), c.file);
    }
}

TEST(Autostart, WrittenIntoANewFolderAndRemoved) {
    TempFolder tmp;
    // Neither cfg nor autostart exists yet, so WriteAutostart has to create both levels.
    const std::string file = (tmp.Path / "cfg" / "autostart" / "sorvenna.desktop").string();
    EXPECT_FALSE(AutostartEnabled(file));

    WriteAutostart(file);
    const std::string text = ReadAll(file);
    // The group header must be the very first line, since the keys belong to the group above them.
    ASSERT_TRUE(text.starts_with("[Desktop Entry]\n")) << text;
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    // Splits at the first equals sign, so "Exec=sorvenna --minimized" gives the key Exec and the
    // rest as its value. The header has no such sign and is passed over.
    for (std::string line; std::getline(lines, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    for (const auto& [key, value] : std::map<std::string, std::string>{{"Type", "Application"},
                                                                       {"Name", "Sorvenna"},
                                                                       {"Exec", "sorvenna --minimized"},
                                                                       {"Icon", "sorvenna"},
                                                                       {"X-GNOME-Autostart-enabled", "true"}})
        EXPECT_EQ(keys[key], value) << key;
    // The wording is left free. A missing key fails as well, because operator[] then adds an empty
    // value.
    EXPECT_FALSE(keys["Comment"].empty());
    EXPECT_TRUE(AutostartEnabled(file));
    // Nothing but the entry is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path / "cfg" / "autostart"), fs::directory_iterator()), 1);

    RemoveAutostart(file);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(AutostartEnabled(file));
    RemoveAutostart(file);  // already gone
}

// An entry the desktop's session settings left in place: switched off only
// by Hidden=true or X-GNOME-Autostart-enabled=false in the entry's own group.
TEST(Autostart, SwitchedOffByTheDesktopAndOnAgain) {
    TempFolder tmp;
    const std::string file = (tmp.Path / "sorvenna.desktop").string();
    const struct {
        const char* lines;
        bool enabled;
    } cases[] = {
        {"Hidden=true\n", false},
        {"Hidden = true\n", false},
        {"X-GNOME-Autostart-enabled=false\n", false},
        {"Hidden=false\n", true},
        {"Hidden=false\nX-GNOME-Autostart-enabled=true\n", true},
        {"X-GNOME-Autostart-enabled=true\nHidden=true\n", false},
        {"[Desktop Action x]\nHidden=true\n", true},  // another group's key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The temporary stream truncates what the previous row left and is closed at the end of
        // the statement, so the text is on file before AutostartEnabled reads it.
        std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=Sorvenna\nExec=sorvenna --minimized\n"
                            << c.lines;
        EXPECT_EQ(AutostartEnabled(file), c.enabled);
        // Writing again has to switch the entry on whatever the row had put there.
        WriteAutostart(file);
        EXPECT_TRUE(AutostartEnabled(file));
    }
}

TEST(Autostart, FailuresSayWhichFile) {
    TempFolder tmp;
    std::ofstream(tmp.Path / "plain") << "a file, not a folder";
    // A regular file stands where the first row needs a folder, and a filled folder stands where
    // the second expects a file. Both obstacles hold whatever the user's permissions are.
    const struct {
        std::string file;
        std::function<void(const std::string&)> act;
    } cases[] = {
        {(tmp.Path / "plain" / "autostart" / "sorvenna.desktop").string(), WriteAutostart},
        {(tmp.Path / "full").string(), RemoveAutostart},
    };
    // The x inside matters: an empty folder could be removed by a plain remove, and no error would
    // come.
    fs::create_directories(tmp.Path / "full" / "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            c.act(c.file);
            ADD_FAILURE() << "no error";
        } catch (const EWriteError& e) {
            // Looks for the parent folder, not the full name: for the first row that is the
            // autostart folder under "plain", for the second the temporary folder itself.
            EXPECT_NE(std::string(e.what()).find(fs::path(c.file).parent_path().string()), std::string::npos)
                << e.what();
        }
    }
    // The failed removal must not have emptied the folder on its way.
    EXPECT_TRUE(fs::exists(tmp.Path / "full" / "x"));
}

TEST(Autostart, TheDesktopAcceptsTheEntry) {
    // The validator is an optional tool, so its absence skips the test instead of failing it.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed";
    TempFolder tmp;
    const fs::path file = tmp.Path / "sorvenna.desktop";
    WriteAutostart(file.string());
    const fs::path out = tmp.Path / "validate.txt";
    // Both output streams go to one file inside the temporary folder, which keeps them for the
    // check below and is cleared away with it.
    const int status =
        std::system(("desktop-file-validate '" + file.string() + "' >'" + out.string() + "' 2>&1").c_str());
    // The exit status alone is not enough, as the validator can print hints and still succeed.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAll(out), "");  // not even a hint
}

}  // namespace
