#pragma once
// A command of sorvenna-data: its row in the tool's table of commands (name,
// usage, function), what its function is handed, and the helpers every
// command reads the data files with. The files are read only through the
// stores' own reading, so the tool sees them exactly as the program does;
// what goes wrong is said on stderr in the tool's language.
//
// A new command is a function taking Args and one row in kCommands
// (sorvenna_data.cpp): the main usage, the short usage, its --help, its
// options and what --profile gives it all come from the row. A command in a
// file of its own includes this header, is declared above kCommands and
// writes its messages as ToolText where it uses them.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataFileError.h"
#include "MenuManager.h"
#include "RecordManager.h"
#include "TextFormats.h"
#include "ToolTexts.h"

struct Command;

// The command line as a command's function gets it.
struct Args {
    const Command* command = nullptr;
    std::vector<std::string> files;
    std::optional<bool> records;                 // --records (true) or --menus (false)
    std::map<std::string, std::string> options;  // the command's options with a value, by name ("--runs")
    // The value given for one of the command's options; none when not given.
    std::optional<std::string> Option(const std::string& name) const;
};

// A usage error: exit status 2 with the command's short usage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What `--profile NAME` puts in place of the first FILE arguments.
enum class ProfileFiles {
    None,             // --profile does not apply
    Records,          // the learner's records.dat
    RecordsAndMenus,  // records.dat, then menus.dat
    Chosen,           // the one --menus or --records names
    Learner,          // the learner's name, as the command's --profile option
};

// An option that takes a value, given as "--runs 3,5" or "--runs=3,5".
struct ValueOption {
    const char* name;
    ToolText missing;  // the message when no value follows
};

// One command, one row: everything the tool says of it comes from here.
struct Command {
    const char* name;
    const char* synopsis;  // what follows the name: "RECORDS [--runs N,N,...]" (not translated)
    ToolText summary;      // its line in the main usage
    ToolText details;      // its --help, after the usage line
    int (*run)(const Args&);
    ProfileFiles profile = ProfileFiles::None;
    std::vector<ValueOption> options = {};
};

enum class Kind { Menus, Records };

// "menu"/"menus" or "run"/"runs" for a count of n, in the tool's language.
std::string Noun(Kind k, int64_t n);
// The kind of the file at path: --menus or --records, else its name.
// Throws UsageError when neither tells.
Kind KindOf(const Args& a, const std::string& path);
// Refuses --menus and a file named as menus (UsageError) for a command that
// reads records.
Kind RecordsOnly(const Args& a, const std::string& path);
// What went wrong with a load, in one line after "FILE: ".
std::string Describe(const EDataFileError& e, Kind kind);

// Loads path into the store; on failure says why and returns false.
bool Load(TMenuManager& store, const std::string& path, TDataFileTail* tail = nullptr);
bool Load(TRecordManager& store, const std::string& path, TDataFileTail* tail = nullptr);
// Reads path entry by entry, handing each entry to `each` and keeping none:
// memory stays that of one entry. On failure says why and returns false
// (the entries before it were handed over).
bool StreamMenus(const std::string& path, const TMenuManager::TMenuSink& each, TDataFileTail* tail = nullptr);
bool StreamRuns(const std::string& path, const TRecordManager::TRunSink& each, TDataFileTail* tail = nullptr);
// Writes the store to out as the program saves; on failure says why and returns false.
bool Save(const TMenuManager& store, const std::string& out);
bool Save(const TRecordManager& store, const std::string& out);

// Writes s to stdout as it is.
void Out(const std::string& s);
