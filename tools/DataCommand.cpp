/*
 * Loads, streams and saves menus and records files for the tool's commands and puts into words
 * what went wrong. KindOf and RecordsOnly settle, from the options or the file name, what a path
 * holds, and throw UsageError without opening it. The Load and Stream functions hand a lambda to
 * Reading, which opens the file, runs the lambda and turns an exception into a line on stderr and
 * a false result; Describe words the data errors. SaveStore does the same for writing, so callers
 * learn of a failure only through the returned bool.
 */
#include "DataCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "FileStream.h"

namespace fs = std::filesystem;

namespace {

// Looks at the last part of the path only, so a folder called "records" does not decide the kind.
// The unsigned char matters: std::tolower is undefined for negative values.
std::string LowerFileName(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Opens path and runs read over it; says on stderr why it failed and returns false then.
bool Reading(const std::string& path, Kind kind, const std::function<void(TFileStream&, const std::string&)>& read) {
    try {
        TFileStream file(path, TFileStream::Mode::Read);
        read(file, fs::path(path).filename().string());
        return true;
    } catch (const EDataFileError& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), Describe(e, kind).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {path, e.what()}).c_str());
    }
    return false;
}

template <class Store>
bool SaveStore(const Store& store, const std::string& out) {
    try {
        store.SaveToFile(out);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be written: {2}", {out, e.what()}).c_str());
        return false;
    }
}

}  // namespace

// An option that was not given yields nullopt, which differs from one given with an empty value.
std::optional<std::string> Args::Option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

// Only 1 takes the singular, so 0 gives "menus" or "runs". Describe passes a fixed 1 or 2 to get
// the form it needs.
std::string Noun(Kind k, int64_t n) {
    if (k == Kind::Menus) return Tr(n == 1 ? "menu" : "menus");
    return Tr(n == 1 ? "run" : "runs");
}

// a.records has three states: true for records, false for menus, unset to go by the name. "record"
// is tried before "menu", so "menu-records.dat" counts as records.
Kind KindOf(const Args& a, const std::string& path) {
    if (a.records) return *a.records ? Kind::Records : Kind::Menus;
    const std::string name = LowerFileName(path);
    if (name.find("record") != std::string::npos) return Kind::Records;
    if (name.find("menu") != std::string::npos) return Kind::Menus;
    throw UsageError(Tr("cannot tell whether {1} holds menus or records: give --menus or --records", {path}));
}

// More lenient than KindOf: a name that says nothing, such as "backup.dat", passes as records. An
// unset a.records is not equal to false, so the first test catches only an explicit choice of
// menus.
Kind RecordsOnly(const Args& a, const std::string& path) {
    if (a.records == false) throw UsageError(Tr("this command reads a records file"));
    const std::string name = LowerFileName(path);
    if (!a.records && name.find("menu") != std::string::npos && name.find("record") == std::string::npos)
        throw UsageError(
            Tr("{1} looks like a menus file; this command reads a records file (or give --records)", {path}));
    return Kind::Records;
}

std::string Describe(const EDataFileError& e, Kind kind) {
    using R = EDataFileError::TReason;
    const std::string reason = Tr(e.Reason == R::Compressed  ? "the compressed data is damaged"
                                  : e.Reason == R::Truncated ? "the data ends early"
                                  : e.Reason == R::Invalid   ? "a value cannot be right"
                                  : e.Reason == R::File      ? "it cannot be read"
                                  : e.Reason == R::TooLarge  ? "it is too large"
                                                             : "it cannot be loaded");
    // The cases go from the least known position to the most: the file itself, the data after the
    // last entry, the count, and then a single entry.
    if (e.Reason == R::File) return Tr("cannot be read: {1}", {e.Cause});
    if (e.AfterEntries)
        return Tr(
            "{1} {2} can be read, but the data after them (from byte {3} of the uncompressed data) is bad: {4}: {5}",
            {std::to_string(e.Kept), Noun(kind, e.Kept), std::to_string(e.EntryOffset), reason, e.Cause});
    // Entry numbers start at 1; 0 means that reading stopped at the count, before any entry.
    if (e.Entry == 0) {
        if (e.Reason == R::TooLarge) return Tr("the count of {1} is too large: {2}", {Noun(kind, 2), e.Cause});
        if (e.CountRead && e.Announced < 0)
            return Tr("the count of {1} is negative ({2})", {Noun(kind, 2), std::to_string(e.Announced)});
        return Tr("the count of {1} cannot be read: {2}: {3}", {Noun(kind, 2), reason, e.Cause});
    }
    // Both texts share these arguments by number; the second leaves out {3}, since the count was
    // never read. With Entry 5, Announced 12 and Kept 4 for records, the first begins "run 5 of 12
    // cannot be read" and ends "the 4 runs before it can be read".
    const std::initializer_list<std::string> args = {
        Noun(kind, 1), std::to_string(e.Entry),  std::to_string(e.Announced),
        reason,        std::to_string(e.Offset), std::to_string(e.EntryOffset),
        e.Cause,       std::to_string(e.Kept),   Noun(kind, e.Kept)};
    return e.CountRead ? Tr("{1} {2} of {3} cannot be read: {4}, at byte {5} of the uncompressed data (the {1} starts "
                            "at byte {6}): {7}; the {8} {9} before it can be read",
                            args)
                       : Tr("{1} {2} cannot be read: {4}, at byte {5} of the uncompressed data (the {1} starts at byte "
                            "{6}): {7}; the {8} {9} before it can be read",
                            args);
}

bool Load(TMenuManager& store, const std::string& path, TDataFileTail* tail) {
    return Reading(path, Kind::Menus,
                   [&](TFileStream& file, const std::string& name) { store.LoadFromZlibStream(file, name, tail); });
}

bool Load(TRecordManager& store, const std::string& path, TDataFileTail* tail) {
    return Reading(path, Kind::Records,
                   [&](TFileStream& file, const std::string& name) { store.LoadFromZlibStream(file, name, tail); });
}

// Hands the entries to the sink instead of filling a store. The sink may already have received
// some when false comes back.
bool StreamMenus(const std::string& path, const TMenuManager::TMenuSink& each, TDataFileTail* tail) {
    return Reading(path, Kind::Menus, [&](TFileStream& file, const std::string& name) {
        TMenuManager::ReadMenus(file, name, each, tail);
    });
}

bool StreamRuns(const std::string& path, const TRecordManager::TRunSink& each, TDataFileTail* tail) {
    return Reading(path, Kind::Records, [&](TFileStream& file, const std::string& name) {
        TRecordManager::ReadRuns(file, name, each, tail);
    });
}

bool Save(const TMenuManager& store, const std::string& out) { return SaveStore(store, out); }
bool Save(const TRecordManager& store, const std::string& out) { return SaveStore(store, out); }

// Writes by length, so percent signs and zero bytes in the text go out as they are.
void Out(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }
