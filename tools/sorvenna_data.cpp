// sorvenna-data: look into, export, check and rescue Sorvenna's data files
// (menus.dat and records.dat) from the command line. It reads and writes them
// only through the stores' own reading and writing, so it sees the files
// exactly as the program does, with the same limits; dump, csv and check read
// entry by entry and keep none.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Course.h"
#include "CourseGate.h"
#include "DailySeries.h"
#include "DataFileError.h"
#include "ConflictsCommand.h"
#include "DataMerge.h"
#include "DataFolder.h"
#include "FileStream.h"
#include "PracticeCalendar.h"
#include "PitchTest.h"
#include "Profiles.h"
#include "ScoreBoard.h"
#include "TextFormats.h"
#include "ToolTexts.h"
#include "uTrainer.h"

namespace {

namespace fs = std::filesystem;

const char* const kMainUsage =
    "usage: sorvenna-data COMMAND [OPTIONS] FILE...\n"
    "Look into, export, check and rescue Sorvenna's menus.dat and records.dat.\n"
    "\n"
    "  dump [--menus|--records] FILE   the file as JSON\n"
    "  csv RECORDS                     one CSV row per question of every run\n"
    "  stats RECORDS [--runs N,N,...]  score table and accuracy lines of runs\n"
    "  check [--menus|--records] FILE  whether the file is sound\n"
    "  repair [--menus|--records] IN OUT\n"
    "                                  write what can be read of IN to OUT\n"
    "  course RECORDS MENUS            the chord course's gate figures per step\n"
    "  merge [--menus|--records] A B OUT\n"
    "                                  join two files (two computers' histories)\n"
    "  daily RECORDS [--range 7|30|all]\n"
    "                                  accuracy per day as CSV (the results page's chart)\n"
    "  calendar RECORDS                runs and questions per day as CSV (practice calendar)\n"
    "  pitchtest RECORDS               the figures of every single-tone pitch test as CSV\n"
    "  conflicts [FOLDER]              a sync engine's conflict copies and what they would add\n"
    "\n"
    "The kind of FILE is told by its name (menus..., records...) unless given.\n"
    "\"sorvenna-data COMMAND --help\" describes a command. Exit status 2: usage error.\n"
    "\n"
    "sorvenna-data --profile NAME COMMAND [OPTIONS] [FILE...]\n"
    "  reads the files of the learner NAME in the data folder (any letter case)\n"
    "  in place of the first FILE arguments: RECORDS for csv, stats, daily,\n"
    "  calendar and pitchtest, RECORDS and MENUS for course, and for dump, check and repair (IN)\n"
    "  the file given by --menus or --records; for conflicts the learner's folder. The data folder is\n"
    "  $SORVENNA_DATA_DIR, else $XDG_DATA_HOME/sorvenna, else ~/.local/share/sorvenna.\n"
    "  e.g. sorvenna-data --profile たろう stats\n";

const char* const kShortUsage =
    "usage: sorvenna-data {dump|csv|stats|check|repair|merge|conflicts|daily|calendar|course|pitchtest}"
    " [OPTIONS] FILE... (--help for more)\n";

struct Args;
struct Command {
    const char* name;
    const char* usage;  // the first line is the short form shown with usage errors
    int (*run)(const Args&);
};

struct Args {
    const Command* command = nullptr;
    std::vector<std::string> files;
    std::optional<bool> records;  // --records (true) or --menus (false)
    std::optional<std::string> runs;
    std::optional<std::string> range;
};

// A usage error: exit status 2 with the command's short usage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind { Menus, Records };

std::string Noun(Kind k, int64_t n) {
    if (k == Kind::Menus) return Tr(n == 1 ? "menu" : "menus");
    return Tr(n == 1 ? "run" : "runs");
}

Kind KindOf(const Args& a, const std::string& path) {
    if (a.records) return *a.records ? Kind::Records : Kind::Menus;
    std::string name = fs::path(path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("record") != std::string::npos) return Kind::Records;
    if (name.find("menu") != std::string::npos) return Kind::Menus;
    throw UsageError(Tr("cannot tell whether {1} holds menus or records: give --menus or --records", {path}));
}

Kind RecordsOnly(const Args& a, const std::string& path) {
    if (a.records == false) throw UsageError(Tr("this command reads a records file"));
    std::string name = fs::path(path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!a.records && name.find("menu") != std::string::npos && name.find("record") == std::string::npos)
        throw UsageError(
            Tr("{1} looks like a menus file; this command reads a records file (or give --records)", {path}));
    return Kind::Records;
}

// What went wrong with a load, in one line after "FILE: ".
std::string Describe(const EDataFileError& e, Kind kind) {
    using R = EDataFileError::TReason;
    const std::string reason = Tr(e.Reason == R::Compressed  ? "the compressed data is damaged"
                                  : e.Reason == R::Truncated ? "the data ends early"
                                  : e.Reason == R::Invalid   ? "a value cannot be right"
                                  : e.Reason == R::File      ? "it cannot be read"
                                  : e.Reason == R::TooLarge  ? "it is too large"
                                                             : "it cannot be loaded");
    if (e.Reason == R::File) return Tr("cannot be read: {1}", {e.Cause});
    if (e.AfterEntries)
        return Tr(
            "{1} {2} can be read, but the data after them (from byte {3} of the uncompressed data) is bad: {4}: {5}",
            {std::to_string(e.Kept), Noun(kind, e.Kept), std::to_string(e.EntryOffset), reason, e.Cause});
    if (e.Entry == 0) {
        if (e.Reason == R::TooLarge) return Tr("the count of {1} is too large: {2}", {Noun(kind, 2), e.Cause});
        if (e.CountRead && e.Announced < 0)
            return Tr("the count of {1} is negative ({2})", {Noun(kind, 2), std::to_string(e.Announced)});
        return Tr("the count of {1} cannot be read: {2}: {3}", {Noun(kind, 2), reason, e.Cause});
    }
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

// Loads path into the store of its kind; on failure says why and returns false.
template <class Store>
bool Load(Store& store, const std::string& path, Kind kind, TDataFileTail* tail = nullptr) {
    try {
        TFileStream file(path, TFileStream::Mode::Read);
        store.LoadFromZlibStream(file, fs::path(path).filename().string(), tail);
        return true;
    } catch (const EDataFileError& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), Describe(e, kind).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {path, e.what()}).c_str());
    }
    return false;
}

void Out(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }

// Reads path entry by entry through the program's own reading, handing each
// entry to `each` and keeping none: memory stays that of one entry. On
// failure says why and returns false (the entries before it were handed over).
bool StreamMenus(const std::string& path, const TMenuManager::TMenuSink& each, TDataFileTail* tail = nullptr) {
    try {
        TFileStream file(path, TFileStream::Mode::Read);
        TMenuManager::ReadMenus(file, fs::path(path).filename().string(), each, tail);
        return true;
    } catch (const EDataFileError& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), Describe(e, Kind::Menus).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {path, e.what()}).c_str());
    }
    return false;
}
bool StreamRuns(const std::string& path, const TRecordManager::TRunSink& each, TDataFileTail* tail = nullptr) {
    try {
        TFileStream file(path, TFileStream::Mode::Read);
        TRecordManager::ReadRuns(file, fs::path(path).filename().string(), each, tail);
        return true;
    } catch (const EDataFileError& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), Describe(e, Kind::Records).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {path, e.what()}).c_str());
    }
    return false;
}

std::string MenuJson(const TTrainingMenu& m) {
    std::string s =
        "{\"title\":" + JsonString(Cp932ToUtf8(m.Text())) + ",\"len\":" + std::to_string(m.Len()) + ",\"chords\":[";
    for (int32_t i = 0; i < m.NumChords(); ++i) {
        if (i) s += ',';
        s += "{\"notes\":[";
        const TChord chord = m.GetChords(i);
        for (size_t k = 0; k < chord.size(); ++k) s += (k ? "," : "") + std::to_string(chord[k]);
        s += "],\"name\":" + JsonString(Cp932ToUtf8(m.GetChordNames(i))) + "}";
    }
    return s + "]}";
}

std::string RecordJson(const TTestRecord& r, double date) {
    const TTrainingMenu& m = *r.Menu();
    const std::vector<int32_t> answerOf = m.AnswerIndices();
    std::string s = "{\"date\":" + (IsCalendarDate(date) ? JsonString(DateTimeToIso(date)) : std::string("null")) +
                    ",\"date_raw\":" + JsonNumber(date) + ",\"menu\":" + MenuJson(m) + ",\"questions\":[";
    for (int32_t q = 0; q < r.NumRecords(); ++q) {
        if (q) s += ',';
        s += "{\"chord\":" + std::to_string(r.GetCorrects(q)) + ",\"answer\":" + std::to_string(r.GetAnswers(q)) +
             ",\"correct_answer\":" + std::to_string(answerOf[r.GetCorrects(q)]) + "}";
    }
    return s + "]}";
}

// One JSON value per entry, one entry per line, written as the entries are
// read. A file that fails part-way leaves the array open (exit status 1).
class TJsonArray {
public:
    void Add(const std::string& value) { Out((FCount++ ? ",\n" : "[\n") + value); }
    void Close() { Out(FCount ? "\n]\n" : "[]\n"); }

private:
    int64_t FCount = 0;
};

int Dump(const Args& a) {
    if (a.files.size() != 1 || a.runs) throw UsageError(Tr("dump takes one FILE"));
    const std::string& path = a.files[0];
    TJsonArray array;
    const bool ok = KindOf(a, path) == Kind::Menus
                        ? StreamMenus(path, [&](std::unique_ptr<TTrainingMenu> m) { array.Add(MenuJson(*m)); })
                        : StreamRuns(path, [&](TDateTime date, std::unique_ptr<TTestRecord> r) {
                              array.Add(RecordJson(*r, date));
                          });
    if (!ok) return 1;
    array.Close();
    return 0;
}

int Csv(const Args& a) {
    if (a.files.size() != 1 || a.runs) throw UsageError(Tr("csv takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    Out("run,date,menu,question,notes,correct_answer,given_answer,correct\r\n");
    int64_t i = 0;
    const bool ok = StreamRuns(path, [&](TDateTime when, std::unique_ptr<TTestRecord> run) {
        const TTestRecord& r = *run;
        const TTrainingMenu& m = *r.Menu();
        const std::vector<int32_t> answerOf = m.AnswerIndices();
        const std::vector<std::string> names = m.AnswerNameList();
        const std::string date = IsCalendarDate(when) ? DateTimeToIso(when) : "";
        const std::string title = CsvField(Cp932ToUtf8(m.Text()));
        ++i;
        std::string rows;
        for (int32_t q = 0; q < r.NumRecords(); ++q) {
            const TChord chord = m.GetChords(r.GetCorrects(q));
            std::string notes;
            for (size_t k = 0; k < chord.size(); ++k) notes += (k ? " " : "") + std::to_string(chord[k]);
            const int32_t correct = answerOf[r.GetCorrects(q)];
            const int32_t given = r.GetAnswers(q);
            rows += std::to_string(i) + "," + date + "," + title + "," + std::to_string(q + 1) + "," + notes + "," +
                    CsvField(Cp932ToUtf8(names[correct])) + "," +
                    (given >= 0 ? CsvField(Cp932ToUtf8(names[given])) : std::string()) + "," +
                    (given == correct ? "1" : "0") + "\r\n";
        }
        Out(rows);
    });
    return ok ? 0 : 1;
}

// "3,5,7" as 0-based record indices, in the order given, without repeats.
std::vector<int32_t> ParseRuns(const std::string& text, int32_t count) {
    std::vector<int32_t> runs;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string item = text.substr(pos, comma - pos);
        size_t used = 0;
        long long n = 0;
        try {
            n = std::stoll(item, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (item.empty() || used != item.size()) throw UsageError(Tr("--runs takes run numbers such as 3,5,7"));
        if (n < 1 || n > count)
            throw UsageError(Tr("there is no run {1} (the file has {2} {3})",
                                {item, std::to_string(count), Noun(Kind::Records, count)}));
        if (std::find(runs.begin(), runs.end(), n - 1) == runs.end()) runs.push_back(static_cast<int32_t>(n - 1));
        pos = comma + 1;
    }
    return runs;
}

int Stats(const Args& a) {
    if (a.files.size() != 1) throw UsageError(Tr("stats takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    if (a.runs && a.runs->empty()) throw UsageError(Tr("--runs takes run numbers such as 3,5,7"));
    TRecordManager store;
    if (!Load(store, path, Kind::Records)) return 1;
    if (store.Count() == 0) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no runs", {path}).c_str());
        return 1;
    }
    std::vector<int32_t> selected;
    if (a.runs) {
        selected = ParseRuns(*a.runs, store.Count());
    } else {  // the newest run's menu is group 1; newest first, as the results page lists them
        const std::vector<int32_t> group = GroupNumbers(store);
        for (int32_t i = store.Count() - 1; i >= 0; --i)
            if (group[i] == 1) selected.push_back(i);
    }
    const ScoreTableResult result = ScoreTableFor(store, selected);
    if (result.outcome == ScoreTableResult::Outcome::MixedMenus) {
        Out(std::string(kMixedMenusText) + "\n");
        return 1;
    }
    std::vector<int32_t> numbers = selected;
    std::sort(numbers.begin(), numbers.end());
    std::string runs;
    for (int32_t i : numbers) runs += (runs.empty() ? "" : ", ") + std::to_string(i + 1);
    const std::string title = Cp932ToUtf8(result.menu->Text());
    Out(Tr("menu: {1}\n{2}: {3}\n\n", {title.substr(0, title.find_first_of("\r\n")), Noun(Kind::Records, 2), runs}));
    for (const std::string& line : TextGrid(ScoreGrid(*result.menu, result.table).cells)) Out(line + "\n");
    const std::vector<std::string> lines = AccuracyLines(*result.menu, result.table);
    if (!lines.empty()) Out("\n");
    for (const std::string& line : lines) Out(line + "\n");
    return 0;
}

// The verdict is the program's: the file is sound when the program loads it
// (the same reading, entry by entry, keeping none). What the load passes over
// is said on stderr.
int CheckAs(const std::string& path, Kind kind) {
    TDataFileTail tail;
    int64_t n = 0;
    const bool ok = kind == Kind::Menus ? StreamMenus(
                                              path, [&](std::unique_ptr<TTrainingMenu>) { ++n; }, &tail)
                                        : StreamRuns(
                                              path, [&](TDateTime, std::unique_ptr<TTestRecord>) { ++n; }, &tail);
    if (!ok) return 1;
    std::vector<std::string> notes;
    if (tail.Announced < 0)
        notes.push_back(Tr("the count of {1} is negative ({2}); the program reads it as none",
                           {Noun(kind, 2), std::to_string(tail.Announced)}));
    if (tail.ExtraBytes > 0)
        notes.push_back(
            Tr("{1} bytes of uncompressed data follow the last {2} (from byte {3}); the program "
               "ignores them and drops them at its next save",
               {std::to_string(tail.ExtraBytes), Noun(kind, 1), std::to_string(tail.EntriesEnd)}));
    if (tail.BytesAfterStream > 0)
        notes.push_back(Tr("{1} bytes follow the zlib stream; the program ignores them and drops them at its next save",
                           {std::to_string(tail.BytesAfterStream)}));
    Out(Tr("{1}: {2} {3}, ok\n", {path, std::to_string(n), Noun(kind, n)}));
    for (const std::string& note : notes) std::fprintf(stderr, "%s", Tr("{1}: note: {2}\n", {path, note}).c_str());
    return 0;
}

int Check(const Args& a) {
    if (a.files.size() != 1 || a.runs) throw UsageError(Tr("check takes one FILE"));
    const std::string& path = a.files[0];
    return CheckAs(path, KindOf(a, path));
}

// Refuses an OUT that is one of the inputs: those are never written.
void OutIsNotAnInput(const std::string& out, const std::vector<std::string>& inputs) {
    std::error_code ec;
    for (const std::string& in : inputs)
        if (in == out || fs::equivalent(in, out, ec))
            throw UsageError(Tr(inputs.size() == 1 ? "OUT must not be IN: repair never writes over IN"
                                                   : "OUT must not be A or B: merge never writes over its inputs"));
}

template <class Store>
bool Save(const Store& store, const std::string& out) {
    try {
        store.SaveToFile(out);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be written: {2}", {out, e.what()}).c_str());
        return false;
    }
}

template <class Store>
int RepairAs(const std::string& in, const std::string& out, Kind kind) {
    Store store;
    std::optional<int32_t> announced;
    try {
        TFileStream file(in, TFileStream::Mode::Read);
        TDataFileTail tail;
        store.LoadFromZlibStream(file, fs::path(in).filename().string(), &tail);
        announced = tail.Announced;
    } catch (const EDataFileError& e) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), Describe(e, kind).c_str());
        if (e.CountRead) announced = e.Announced;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {in, e.what()}).c_str());
        return 1;
    }
    if (!Save(store, out)) return 1;
    const int64_t kept = store.Count();
    std::string lost;
    if (!announced)
        lost = Tr("how many were lost is unknown (the count cannot be read)");
    else if (*announced < 0)
        lost = Tr("the file announced a negative count ({1})", {std::to_string(*announced)});
    else
        lost = Tr("{1} lost ({2} announced)",
                  {std::to_string(std::max<int64_t>(0, *announced - kept)), std::to_string(*announced)});
    Out(Tr("{1}: {2} {3} kept, {4}\n", {out, std::to_string(kept), Noun(kind, kept), lost}));
    return 0;
}

int Repair(const Args& a) {
    if (a.files.size() != 2 || a.runs) throw UsageError(Tr("repair takes IN and OUT"));
    const std::string& in = a.files[0];
    const std::string& out = a.files[1];
    OutIsNotAnInput(out, {in});
    return KindOf(a, in) == Kind::Menus ? RepairAs<TMenuManager>(in, out, Kind::Menus)
                                        : RepairAs<TRecordManager>(in, out, Kind::Records);
}

// The gate of every course step that has runs in RECORDS, or is in MENUS, as
// the test page shows it, with the program's default gate settings.
int CourseCommand(const Args& a) {
    if (a.files.size() != 2 || a.runs || a.records) throw UsageError(Tr("course takes RECORDS and MENUS"));
    TRecordManager records;
    TMenuManager menus;
    if (!Load(records, a.files[0], Kind::Records) || !Load(menus, a.files[1], Kind::Menus)) return 1;
    std::vector<bool> shown(kCourseLastStep + 1, false);
    for (int32_t i = 0; i < records.Count(); ++i)
        if (const std::optional<int32_t> step = CourseStepOf(*records.Records(i).Menu())) shown[*step] = true;
    for (int32_t i = 0; i < menus.Count(); ++i)
        if (const std::optional<int32_t> step = CourseStepOf(menus.Menus(i))) shown[*step] = true;
    const std::optional<int32_t> current = HighestCourseStep(menus);
    const TDateTime now = NowLocal();
    const TGateParams params;
    bool any = false;
    for (int32_t step = kCourseFirstStep; step <= kCourseLastStep; ++step) {
        if (!shown[step]) continue;
        const TCourseGate g = CourseGate(records, step, now, params);
        Out(std::string(any ? "\n" : "") +
            Tr("step {1}: {2}, {3} {4}", {std::to_string(step), Cp932ToUtf8(CourseStepMenu(step)->Text()),
                                          std::to_string(g.Runs), Noun(Kind::Records, g.Runs)}) +
            (g.Passed ? Tr(", passed") : "") + (step == current ? Tr(", the newest step in MENUS") : "") + "\n");
        for (const std::string& line : GateLines(g, params)) Out("  " + line + "\n");
        any = true;
    }
    if (!any) Out(Tr("no course steps in RECORDS or MENUS\n"));
    return 0;
}

template <class Store>
int MergeAs(const std::string& a, const std::string& b, const std::string& out, Kind kind) {
    Store first, second, merged;
    // Both inputs must load in full: a merge that quietly dropped the damaged
    // part of one would pass for the whole history.
    const bool loaded = Load(first, a, kind);
    if (!(Load(second, b, kind) && loaded)) {
        std::fprintf(stderr, "%s",
                     Tr("{1} not written (\"sorvenna-data repair\" keeps what can be read)\n", {out}).c_str());
        return 1;
    }
    MergeCounts counts;
    if constexpr (std::is_same_v<Store, TRecordManager>)
        counts = MergeRecords(first, second, merged);
    else
        counts = MergeMenus(first, second, merged);
    if (!Save(merged, out)) return 1;
    const int64_t n = merged.Count();
    Out(Tr("{1}: {2} {3} written: {4} from {5}, {6} from {7}, {8} of {7} already in {5} left out\n",
           {out, std::to_string(n), Noun(kind, n), std::to_string(counts.fromA), a, std::to_string(counts.fromB), b,
            std::to_string(counts.duplicates)}));
    return 0;
}

int Merge(const Args& a) {
    if (a.files.size() != 3 || a.runs || a.range) throw UsageError(Tr("merge takes A, B and OUT"));
    const std::string& first = a.files[0];
    const std::string& second = a.files[1];
    const std::string& out = a.files[2];
    OutIsNotAnInput(out, {first, second});
    const Kind kind = KindOf(a, first);
    if (!a.records && KindOf(a, second) != kind)
        throw UsageError(
            Tr("{1} and {2} look like different kinds of file: give --menus or --records", {first, second}));
    return kind == Kind::Menus ? MergeAs<TMenuManager>(first, second, out, kind)
                               : MergeAs<TRecordManager>(first, second, out, kind);
}

// A number for CSV: two decimals with a point whatever the locale.
std::string CsvDecimal(long double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2Lf", value);
    for (char* c = buf; *c; ++c)
        if (*c == ',') *c = '.';
    return buf;
}

// A percentage for CSV; empty when there is nothing to measure.
std::string CsvPercent(long double ratio) { return ratio < 0 ? "" : CsvDecimal(ratio * 100); }

int Daily(const Args& a) {
    if (a.files.size() != 1 || a.runs) throw UsageError(Tr("daily takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    DailyRange range = DailyRange::All;
    if (a.range) {
        if (*a.range == "7")
            range = DailyRange::Week;
        else if (*a.range == "30")
            range = DailyRange::Month;
        else if (*a.range != "all")
            throw UsageError(Tr("--range takes 7, 30 or all"));
    }
    TRecordManager store;
    if (!Load(store, path, Kind::Records)) return 1;
    if (store.Count() == 0) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no runs", {path}).c_str());
        return 1;
    }
    const DailySeries series = DailySeriesFor(store, *store.Records(store.Count() - 1).Menu(), range, NowLocal());
    std::string text = "date,answers,right,accuracy";
    for (const std::string& name : series.answerNames)
        for (const char* what : {":asked", ":right", ":accuracy"}) text += "," + CsvField(name + what);
    text += "\r\n";
    for (const DailyPoint& p : series.days) {
        text += DayText(p.day) + "," + std::to_string(p.answers) + "," + std::to_string(p.right) + "," +
                CsvPercent(DailyAccuracy(p.right, p.answers));
        for (const DailyAnswer& x : p.perAnswer)
            text += "," + std::to_string(x.asked) + "," + std::to_string(x.right) + "," +
                    CsvPercent(DailyAccuracy(x.right, x.asked));
        text += "\r\n";
    }
    Out(text);
    return 0;
}

// Every run counts, whatever its menu, as in the window's practice calendar.
int Calendar(const Args& a) {
    if (a.files.size() != 1 || a.runs) throw UsageError(Tr("calendar takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    TRecordManager store;
    if (!Load(store, path, Kind::Records)) return 1;
    if (store.Count() == 0) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no runs", {path}).c_str());
        return 1;
    }
    std::string text = "date,runs,questions\r\n";
    for (const TPracticeDay& d : PracticeDays(store))
        text += DayText(d.Day) + "," + std::to_string(d.Runs) + "," + std::to_string(d.Questions) + "\r\n";
    Out(text);
    return 0;
}

// "2013-02-03 21:05", local time to the minute (seconds dropped).
std::string MinuteText(TDateTime t) {
    const TDateTimeParts p = DecodeDateTime(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
    return buf;
}

int PitchTestCommand(const Args& a) {
    if (a.files.size() != 1 || a.runs) throw UsageError(Tr("pitchtest takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    TRecordManager store;
    if (!Load(store, path, Kind::Records)) return 1;
    const std::vector<TPitchTestPoint> history = PitchTestHistory(store);
    if (history.empty()) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no pitch test", {path}).c_str());
        return 1;
    }
    std::string text = "date,questions,right,within1,mean_error\r\n";
    for (const TPitchTestPoint& p : history) {
        const TPitchTestFigures& f = p.Figures;
        text += MinuteText(p.Date) + "," + std::to_string(f.Questions) + "," + std::to_string(f.Right) + "," +
                std::to_string(f.Within1) + "," + (f.Questions > 0 ? CsvDecimal(f.MeanError) : "") + "\r\n";
    }
    Out(text);
    return 0;
}

int Conflicts(const Args& a) {
    if (a.files.size() > 1 || a.runs || a.range || a.records) throw UsageError(Tr("conflicts takes at most one FOLDER"));
    return ListConflicts(a.files.empty() ? LearnerFolders(DataFolder()) : a.files);
}

const Command kCommands[] = {
    {"dump",
     "usage: sorvenna-data dump [--menus|--records] FILE\n"
     "Writes FILE as a JSON array on stdout, one entry per line, texts as UTF-8.\n"
     "  menus.dat:   {\"title\", \"len\", \"chords\": [{\"notes\": [...], \"name\"}]}\n"
     "  records.dat: {\"date\" (local, ISO 8601 with milliseconds; null when out of range),\n"
     "                \"date_raw\" (the stored double), \"menu\": {...},\n"
     "                \"questions\": [{\"chord\", \"answer\", \"correct_answer\"}]}\n"
     "Exit status: 0 done, 1 the file cannot be read (the reason on stderr), 2 usage error.\n",
     Dump},
    {"csv",
     "usage: sorvenna-data csv RECORDS\n"
     "Writes one CSV row per question (RFC 4180, UTF-8, CRLF, a header row):\n"
     "  run (1 = the oldest, file order), date, menu, question (1-based),\n"
     "  notes (\"60 64 67\"), correct_answer, given_answer, correct (1 or 0).\n"
     "Exit status: 0 done, 1 the file cannot be read, 2 usage error.\n",
     Csv},
    {"stats",
     "usage: sorvenna-data stats RECORDS [--runs N,N,...]\n"
     "Prints the score table (rows: answers given, columns: correct answers; rates\n"
     "as the results page shows them: 総合 = 正答率 x 的中率, 正答率 = right of asked,\n"
     "的中率 = right of answered so) and the accuracy lines of the runs numbered\n"
     "N (1 = the oldest run, file order). A rate with nothing to measure shows as\n"
     "\"—\". Without --runs: every run of the newest run's menu. Runs of different\n"
     "menus print \"複数のメニューが混在\".\n"
     "Exit status: 0 done, 1 mixed menus, no runs or an unreadable file, 2 usage error.\n",
     Stats},
    {"check",
     "usage: sorvenna-data check [--menus|--records] FILE\n"
     "Exit 0 with one line (\"records.dat: 1234 runs, ok\") when the program\n"
     "loads FILE (data it would pass over is noted on stderr); exit 1 saying\n"
     "what is wrong and where (entry, byte offset in the uncompressed data) when\n"
     "it would not. Exit status 2: usage error.\n",
     Check},
    {"repair",
     "usage: sorvenna-data repair [--menus|--records] IN OUT\n"
     "Loads the entries of IN that can be read in full and writes them to OUT\n"
     "in the program's own form, then says how many were kept and lost.\n"
     "IN is never written. Exit status: 0 OUT written, 1 IN cannot be opened or\n"
     "OUT cannot be written, 2 usage error.\n",
     Repair},
    {"course",
     "usage: sorvenna-data course RECORDS MENUS\n"
     "Prints, for every step of the chord course that has runs in RECORDS or is a\n"
     "menu in MENUS, the gate the test page shows: days since the step's first\n"
     "run, per chord the accuracy over its last 100 answers and the answers so\n"
     "far, and whether the next chord may come (95% and 14 days, the defaults).\n"
     "Exit status: 0 done, 1 a file cannot be read, 2 usage error.\n",
     CourseCommand},
    {"merge",
     "usage: sorvenna-data merge [--menus|--records] A B OUT\n"
     "Joins two files, e.g. the histories of two computers, into OUT, written the\n"
     "way the program saves (a temporary file renamed into place).\n"
     "  records: every run of A and B in date order (each file keeps its own\n"
     "           order); a run of B that is exactly a run of A (date and record,\n"
     "           byte for byte) is left out; runs that differ in anything are all kept.\n"
     "  menus:   the menus of A in order, then those of B that A does not hold;\n"
     "           one whose title a menu of A has is kept under a marked title.\n"
     "Says how many came from A and from B and how many were left out as\n"
     "already in A. A and B are never written; when either cannot be read in\n"
     "full, OUT is not written.\n"
     "Exit status: 0 OUT written, 1 an input cannot be read or OUT cannot be\n"
     "written, 2 usage error.\n",
     Merge},
    {"daily",
     "usage: sorvenna-data daily RECORDS [--range 7|30|all]\n"
     "The figures of the results page's chart as CSV (UTF-8, CRLF): the runs of\n"
     "the newest run's menu summed per local day, oldest first, one row per day\n"
     "with runs (days without runs have no row). --range: the last 7 or 30 days\n"
     "up to today, or all days (the default). Columns:\n"
     "  date (YYYY-MM-DD), answers, right, accuracy (percent, two decimals),\n"
     "  then for each answer of the menu NAME:asked (questions whose correct\n"
     "  answer it was), NAME:right and NAME:accuracy. An accuracy with nothing\n"
     "  to measure is empty.\n"
     "Exit status: 0 done, 1 no runs or an unreadable file, 2 usage error.\n",
     Daily},
    {"calendar",
     "usage: sorvenna-data calendar RECORDS\n"
     "The practice calendar as CSV (UTF-8, CRLF): the runs of every menu counted\n"
     "per local calendar day, one row per day from the first run's day to the\n"
     "last run's day, days without runs included with zeros (a run whose date is\n"
     "damaged is left out). Columns:\n"
     "  date (YYYY-MM-DD), runs, questions (of the day's runs, answered or not).\n"
     "Exit status: 0 done, 1 no runs or an unreadable file, 2 usage error.\n",
     Calendar},
    {"pitchtest",
     "usage: sorvenna-data pitchtest RECORDS\n"
     "The figures of every single-tone pitch test (a run of a menu titled 単音テスト\n"
     "whose chords are single notes) as CSV (UTF-8, CRLF), one row per test,\n"
     "oldest first; a run whose date is damaged is left out. Columns:\n"
     "  date (local, YYYY-MM-DD HH:MM), questions (those answered), right (the\n"
     "  pitch class named), within1 (at most one semitone off), mean_error\n"
     "  (semitones between the pitch classes of tone and answer around the\n"
     "  circle, 0 to 6, two decimals; empty when nothing was answered).\n"
     "Exit status: 0 done, 1 no pitch test or an unreadable file, 2 usage error.\n",
     PitchTestCommand},
    {"conflicts",
     "usage: sorvenna-data conflicts [FOLDER]\n"
     "Lists the conflict copies that a sync engine (Syncthing, Nextcloud, Dropbox)\n"
     "left in the folder of every learner of the data folder, or in FOLDER\n"
     "(\"sorvenna-data --profile NAME conflicts\": the folder of the learner NAME),\n"
     "and what merging each would add, as Sorvenna merges them: the runs and menus\n"
     "that the folder's own files lack, the learners that learners.txt lacks;\n"
     "copies of config.ini and last-learner.txt are only moved aside. Changes\n"
     "nothing: Sorvenna merges the copies when it starts or sees them, and moves\n"
     "them into the folder's merged/.\n"
     "Exit status: 0 done, 1 a folder cannot be read, 2 usage error.\n",
     Conflicts},
};

std::string ShortUsage(const Command& c) {
    const char* usage = Tr(c.usage);
    return std::string(usage, std::strchr(usage, '\n') + 1);
}

// The command line, or help (true) to show.
bool Parse(int argc, char** argv, Args& a) {
    for (const Command& c : kCommands)
        if (argc >= 2 && std::strcmp(argv[1], c.name) == 0) a.command = &c;
    if (!a.command) throw UsageError(argc < 2 ? Tr("no command") : Tr("unknown command: {1}", {argv[1]}));
    bool help = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--menus" || arg == "--records") {
            if (a.records && *a.records != (arg == "--records"))
                throw UsageError(Tr("--menus and --records exclude each other"));
            a.records = arg == "--records";
        } else if (arg == "--runs" || arg.rfind("--runs=", 0) == 0) {
            if (a.command->run != Stats) throw UsageError(Tr("--runs belongs to stats"));
            if (arg == "--runs") {
                if (++i >= argc) throw UsageError(Tr("--runs needs run numbers"));
                a.runs = argv[i];
            } else {
                a.runs = arg.substr(7);
            }
        } else if (arg == "--range" || arg.rfind("--range=", 0) == 0) {
            if (a.command->run != Daily) throw UsageError(Tr("--range belongs to daily"));
            if (arg == "--range") {
                if (++i >= argc) throw UsageError(Tr("--range needs 7, 30 or all"));
                a.range = argv[i];
            } else {
                a.range = arg.substr(8);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError(Tr("unknown option: {1}", {arg}));
        } else {
            a.files.push_back(arg);
        }
    }
    return help;
}

// --profile NAME: the learner's own files stand in for the FILE arguments
// the command reads first; what else it takes (repair's OUT) is still given.
void UseProfile(Args& a, const std::string& name) {
    std::string folder;
    try {
        folder = ResolveProfileFolder(DataFolder(), name);
    } catch (const EProfileError& e) {
        throw UsageError(e.what());
    }
    const std::string menus = (fs::path(folder) / "menus.dat").string();
    const std::string records = (fs::path(folder) / "records.dat").string();
    const std::string command = a.command->name;
    std::vector<std::string> own;
    if (command == "csv" || command == "stats" || command == "daily" || command == "calendar" ||
        command == "pitchtest") {
        own = {records};
    } else if (command == "course") {
        own = {records, menus};
    } else if (command == "conflicts") {
        own = {folder};
    } else if (command == "dump" || command == "check" || command == "repair") {
        if (!a.records) throw UsageError(Tr("{1} --profile needs --menus or --records", {command}));
        own = {*a.records ? records : menus};
    } else {
        throw UsageError(Tr("--profile does not apply to {1}", {command}));
    }
    a.files.insert(a.files.begin(), own.begin(), own.end());
}

// Takes "--profile NAME" or "--profile=NAME" off the front of the command line.
std::optional<std::string> TakeProfile(int& argc, char**& argv) {
    if (argc < 2) return std::nullopt;
    const std::string arg = argv[1];
    int used = 0;
    std::string name;
    if (arg == "--profile") {
        if (argc < 3) throw UsageError(Tr("--profile needs a learner's name"));
        name = argv[2];
        used = 2;
    } else if (arg.rfind("--profile=", 0) == 0) {
        name = arg.substr(10);
        used = 1;
    } else {
        return std::nullopt;
    }
    argv[used] = argv[0];
    argv += used;
    argc -= used;
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    SetToolLanguage(ToolLanguageOf());
    std::optional<std::string> profile;
    try {
        profile = TakeProfile(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "sorvenna-data: %s\n%s", e.what(), Tr(kShortUsage));
        return 2;
    }
    if (argc == 2 &&
        (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0)) {
        std::fputs(Tr(kMainUsage), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("sorvenna-data %s\n", SORVENNA_VERSION);
        return 0;
    }
    Args a;
    try {
        if (Parse(argc, argv, a)) {
            std::fputs(Tr(a.command->usage), stdout);
            return 0;
        }
        if (profile) UseProfile(a, *profile);
        const int status = a.command->run(a);
        if (std::fflush(stdout) != 0) {
            std::perror("sorvenna-data: stdout");
            return 1;
        }
        return status;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "sorvenna-data: %s\n%s", e.what(),
                     a.command ? ShortUsage(*a.command).c_str() : Tr(kShortUsage));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvenna-data: %s\n", e.what());
        return 1;
    }
}
