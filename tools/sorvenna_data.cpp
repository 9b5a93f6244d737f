// sorvenna-data: look into, export, check and rescue Sorvenna's data files
// (menus.dat and records.dat) from the command line. It reads and writes them
// only through the stores' own reading and writing, so it sees the files
// exactly as the program does, with the same limits; dump, csv and check read
// entry by entry and keep none. Each command is one row of kCommands
// (DataCommand.h); the usage texts are built from the rows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Course.h"
#include "CourseGate.h"
#include "DailySeries.h"
#include "DataCommand.h"
#include "DataMerge.h"
#include "DataFolder.h"
#include "FileStream.h"
#include "PracticeCalendar.h"
#include "PitchTest.h"
#include "Profiles.h"
#include "ScoreBoard.h"
#include "TextFormats.h"
#include "ToolCommand.h"
#include "uTrainer.h"

namespace {

namespace fs = std::filesystem;

// Builds the JSON object of one menu by concatenation. Title and chord names go through
// Cp932ToUtf8 before JsonString, so the quoting works on UTF-8; the notes are written as plain
// numbers. RecordJson nests the same object in a run, so a change of shape here changes the dump
// of both kinds of file.
std::string MenuJson(const TTrainingMenu& m) {
    std::string s =
        "{\"title\":" + JsonString(Cp932ToUtf8(m.Text())) + ",\"len\":" + std::to_string(m.Len()) + ",\"chords\":[";
    for (int32_t i = 0; i < m.NumChords(); ++i) {
        if (i) s += ',';
        s += "{\"notes\":[";
        const TChord chord = m.GetChords(i);
        // The separator goes in front of each note but the first, so no comma trails: notes 60, 64
        // and 67 give "60,64,67", and a chord without notes gives an empty array.
        for (size_t k = 0; k < chord.size(); ++k) s += (k ? "," : "") + std::to_string(chord[k]);
        s += "],\"name\":" + JsonString(Cp932ToUtf8(m.GetChordNames(i))) + "}";
    }
    return s + "]}";
}

// Builds the JSON object of one run with its whole menu inside, so a line of the dump can be
// understood without the others. The date is passed in separately because the stream hands it over
// beside the record, not in it.
std::string RecordJson(const TTestRecord& r, double date) {
    const TTrainingMenu& m = *r.Menu();
    // GetCorrects gives an index into the menu's chords, GetAnswers an index into its answers.
    // This table leads from the first numbering to the second, so "answer" and "correct_answer"
    // can be compared directly while "chord" still tells which chord was asked.
    const std::vector<int32_t> answerOf = m.AnswerIndices();
    // A date outside the calendar range has no ISO form and becomes null. The stored number
    // follows in date_raw either way, so a damaged date can still be examined.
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
    // The post-increment tells the first entry, which opens the array, from the later ones, which
    // put a comma after the one before. Entries A and B come out as "[", "A,", "B" on lines of
    // their own, and Close adds the "]".
    void Add(const std::string& value) { Out((FCount++ ? ",\n" : "[\n") + value); }
    // With nothing added no bracket has been written yet, so the empty array is written here in
    // one go and the output is still valid JSON.
    void Close() { Out(FCount ? "\n]\n" : "[]\n"); }

private:
    int64_t FCount = 0;
};

// Streams the file through a callback that turns each entry into JSON and lets it go, so the
// memory needed follows the largest entry and not the length of the file.
int Dump(const Args& a) {
    if (a.files.size() != 1) throw UsageError(Tr("dump takes one FILE"));
    const std::string& path = a.files[0];
    TJsonArray array;
    const bool ok = KindOf(a, path) == Kind::Menus
                        ? StreamMenus(path, [&](std::unique_ptr<TTrainingMenu> m) { array.Add(MenuJson(*m)); })
                        : StreamRuns(path, [&](TDateTime date, std::unique_ptr<TTestRecord> r) {
                              array.Add(RecordJson(*r, date));
                          });
    // Close is skipped on failure on purpose: an array without its closing bracket cannot be
    // mistaken for a complete dump.
    if (!ok) return 1;
    array.Close();
    return 0;
}

// Writes the rows run by run while the file is read. Each row repeats the run's number, date and
// title, so rows can be filtered or sorted on their own.
int Csv(const Args& a) {
    if (a.files.size() != 1) throw UsageError(Tr("csv takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    // The header goes out before the file is read. A file that fails at once or part-way therefore
    // still leaves output behind, and the exit status is what tells a complete table from a
    // partial one.
    Out("run,date,menu,question,notes,correct_answer,given_answer,correct\r\n");
    int64_t i = 0;
    const bool ok = StreamRuns(path, [&](TDateTime when, std::unique_ptr<TTestRecord> run) {
        const TTestRecord& r = *run;
        const TTrainingMenu& m = *r.Menu();
        // Two steps lead from a question to the name of its right answer: GetCorrects gives the
        // chord, answerOf the answer index of that chord, and names the text. The given answer is
        // already an answer index and needs only the last step.
        const std::vector<int32_t> answerOf = m.AnswerIndices();
        const std::vector<std::string> names = m.AnswerNameList();
        const std::string date = IsCalendarDate(when) ? DateTimeToIso(when) : "";
        const std::string title = CsvField(Cp932ToUtf8(m.Text()));
        // Counted before the rows are built, so a run without questions uses up its number too.
        // The numbers thus stay file positions from 1, the same ones that stats takes in --runs.
        ++i;
        // The rows of a run are gathered and written together once the run has been converted in
        // full.
        std::string rows;
        for (int32_t q = 0; q < r.NumRecords(); ++q) {
            const TChord chord = m.GetChords(r.GetCorrects(q));
            std::string notes;
            for (size_t k = 0; k < chord.size(); ++k) notes += (k ? " " : "") + std::to_string(chord[k]);
            const int32_t correct = answerOf[r.GetCorrects(q)];
            // Negative means that no answer was given. The name is then left empty instead of
            // being looked up with a negative index, and the row counts as not correct, since a
            // chord's own answer index is not negative.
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
    // For "3,5" the first pass reads "3" and moves to position 2, the second reads "5" and moves
    // to position 4, past the end, which stops the loop. The result is {2, 4}; "3,3,5" gives the
    // same, as the repeat is dropped.
    std::vector<int32_t> runs;
    size_t pos = 0;
    // The bound is inclusive so that a trailing comma is noticed: "3," leaves the position equal
    // to the size, and one more pass finds an empty item and refuses it. With "<" it would be
    // accepted silently.
    while (pos <= text.size()) {
        // find gives npos when no comma is left; the minimum turns that into the end of the text,
        // so the last item needs no case of its own.
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string item = text.substr(pos, comma - pos);
        size_t used = 0;
        long long n = 0;
        try {
            n = std::stoll(item, &used);
        } catch (const std::exception&) {
            // stoll throws for text that does not start with a number and for numbers too large
            // for long long. Zero characters used then fails the test below, so both end in the
            // same usage error.
            used = 0;
        }
        // stoll stops quietly at the first character it cannot use. Comparing the characters used
        // with the length refuses an item such as "3x", which would otherwise pass as 3.
        if (item.empty() || used != item.size()) throw UsageError(Tr("--runs takes run numbers such as 3,5,7"));
        // The range is checked while n is still a long long, which keeps the narrowing to int32_t
        // further down from changing the value: n - 1 then lies between 0 and count - 1.
        if (n < 1 || n > count)
            throw UsageError(Tr("there is no run {1} (the file has {2} {3})",
                                {item, std::to_string(count), Noun(Kind::Records, count)}));
        if (std::find(runs.begin(), runs.end(), n - 1) == runs.end()) runs.push_back(static_cast<int32_t>(n - 1));
        pos = comma + 1;
    }
    return runs;
}

// Picks the runs, has ScoreTableFor add them up, and prints the table followed by the accuracy
// lines. Unlike csv it needs the whole file in memory, since the choice of runs depends on the
// count and on the newest run's menu.
int Stats(const Args& a) {
    if (a.files.size() != 1) throw UsageError(Tr("stats takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    const std::optional<std::string> runs = a.Option("--runs");
    // "--runs=" gives an option that is present but empty. It is refused here before the file is
    // loaded and is not taken for a missing option, which would select the newest menu's runs.
    if (runs && runs->empty()) throw UsageError(Tr("--runs takes run numbers such as 3,5,7"));
    TRecordManager store;
    if (!Load(store, path)) return 1;
    // Checked before the runs are chosen, so an empty file is reported as having no runs and not
    // as a bad run number.
    if (store.Count() == 0) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no runs", {path}).c_str());
        return 1;
    }
    std::vector<int32_t> selected;
    if (runs) {
        selected = ParseRuns(*runs, store.Count());
    } else {  // the newest run's menu is group 1; newest first, as the results page lists them
        const std::vector<int32_t> group = GroupNumbers(store);
        for (int32_t i = store.Count() - 1; i >= 0; --i)
            if (group[i] == 1) selected.push_back(i);
    }
    const ScoreTableResult result = ScoreTableFor(store, selected);
    // Rates of different menus cannot share one table. The notice goes to stdout as the result,
    // yet the status is 1; result.menu is used only after this return.
    if (result.outcome == ScoreTableResult::Outcome::MixedMenus) {
        Out(std::string(kMixedMenusText) + "\n");
        return 1;
    }
    // Sorted in a copy, for the heading only. The table has been made from the selection in its
    // own order; indices 6, 2 and 4 are shown as "3, 5, 7".
    std::vector<int32_t> numbers = selected;
    std::sort(numbers.begin(), numbers.end());
    std::string shown;
    for (int32_t i : numbers) shown += (shown.empty() ? "" : ", ") + std::to_string(i + 1);
    const std::string title = Cp932ToUtf8(result.menu->Text());
    // Only the first line of the title is shown, so a title with line breaks cannot upset the
    // heading. Where there is no break find_first_of gives npos, and substr then keeps the whole
    // title. Noun gets 2 as its count to ask for the plural.
    Out(Tr("menu: {1}\n{2}: {3}\n\n", {title.substr(0, title.find_first_of("\r\n")), Noun(Kind::Records, 2), shown}));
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
    // The stream functions fill this in beside the entries: the count the file announced, where
    // the entries ended and what was left over. The notes below are drawn from it.
    TDataFileTail tail;
    int64_t n = 0;
    const bool ok = kind == Kind::Menus ? StreamMenus(
                                              path, [&](std::unique_ptr<TTrainingMenu>) { ++n; }, &tail)
                                        : StreamRuns(
                                              path, [&](TDateTime, std::unique_ptr<TTestRecord>) { ++n; }, &tail);
    // Notes are made only for a file that was read to its end. They describe oddities the load
    // passes over, so they leave the exit status at 0.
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
    // The verdict goes to stdout and the notes to stderr, so a script that reads stdout gets one
    // line whatever was noted.
    Out(Tr("{1}: {2} {3}, ok\n", {path, std::to_string(n), Noun(kind, n)}));
    for (const std::string& note : notes) std::fprintf(stderr, "%s", Tr("{1}: note: {2}\n", {path, note}).c_str());
    return 0;
}

// Settles the kind of the file, from the arguments or the path, and leaves the reading and the
// report to CheckAs.
int Check(const Args& a) {
    if (a.files.size() != 1) throw UsageError(Tr("check takes one FILE"));
    const std::string& path = a.files[0];
    return CheckAs(path, KindOf(a, path));
}

// Refuses an OUT that is one of the inputs: those are never written.
void OutIsNotAnInput(const std::string& out, const std::vector<std::string>& inputs) {
    // The overload with an error code is needed because OUT often does not exist yet: equivalent
    // then reports an error and returns false where the other overload would throw. It recognises
    // the same file under another spelling or through a link; the plain comparison before it also
    // works when neither path exists. The number of inputs picks the message, one for repair and
    // two for merge.
    std::error_code ec;
    for (const std::string& in : inputs)
        if (in == out || fs::equivalent(in, out, ec))
            throw UsageError(Tr(inputs.size() == 1 ? "OUT must not be IN: repair never writes over IN"
                                                   : "OUT must not be A or B: merge never writes over its inputs"));
}

// Loads IN as far as it goes and saves what the store then holds. A damaged file is the expected
// case: its error is described on stderr and the work goes on, while a failure of another sort
// ends the command before OUT is touched. The status is 0 once OUT is written, even when entries
// were lost.
template <class Store>
int RepairAs(const std::string& in, const std::string& out, Kind kind) {
    Store store;
    // Stays empty until a count has been read, which keeps "unknown" apart from a file that really
    // announced 0 entries.
    std::optional<int32_t> announced;
    try {
        TFileStream file(in, TFileStream::Mode::Read);
        TDataFileTail tail;
        // The store is declared outside the try block, so the entries it took in before an
        // exception are still there to be saved.
        store.LoadFromZlibStream(file, fs::path(in).filename().string(), &tail);
        announced = tail.Announced;
    } catch (const EDataFileError& e) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), Describe(e, kind).c_str());
        // The damage may lie before the count or after it. Only in the second case is there a
        // figure to measure the loss against.
        if (e.CountRead) announced = e.Announced;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {in, e.what()}).c_str());
        return 1;
    }
    // Runs after a clean load as well as after a damaged one, so repairing a sound file simply
    // writes it anew.
    if (!Save(store, out)) return 1;
    const int64_t kept = store.Count();
    // With 10 announced and 7 kept the line says 3 lost. The maximum with 0 keeps the figure from
    // going negative, and kept is 64 bits wide so that the subtraction is done in that width. A
    // negative announced count gives no sensible difference and has its own wording.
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
    if (a.files.size() != 2) throw UsageError(Tr("repair takes IN and OUT"));
    const std::string& in = a.files[0];
    const std::string& out = a.files[1];
    // Comes before any reading or writing, because once Save had replaced IN there would be
    // nothing left to repair from.
    OutIsNotAnInput(out, {in});
    // The kind is taken from IN alone; the name given for OUT plays no part in it.
    return KindOf(a, in) == Kind::Menus ? RepairAs<TMenuManager>(in, out, Kind::Menus)
                                        : RepairAs<TRecordManager>(in, out, Kind::Records);
}

// The gate of every course step that has runs in RECORDS, or is in MENUS, as
// the test page shows it, with the program's default gate settings.
int CourseCommand(const Args& a) {
    // One file of each kind is needed, in a fixed order, so --menus and --records are both refused
    // here: a.records is set by either of them.
    if (a.files.size() != 2 || a.records) throw UsageError(Tr("course takes RECORDS and MENUS"));
    TRecordManager records;
    TMenuManager menus;
    if (!Load(records, a.files[0]) || !Load(menus, a.files[1])) return 1;
    // Indexed by the step number itself, hence one element more than the last step. Runs and menus
    // mark the same table, so a step found in both is printed once, and the loop below puts the
    // steps in ascending order.
    std::vector<bool> shown(kCourseLastStep + 1, false);
    // Runs of menus that are not course steps yield no value here and are passed over.
    for (int32_t i = 0; i < records.Count(); ++i)
        if (const std::optional<int32_t> step = CourseStepOf(*records.Records(i).Menu())) shown[*step] = true;
    for (int32_t i = 0; i < menus.Count(); ++i)
        if (const std::optional<int32_t> step = CourseStepOf(menus.Menus(i))) shown[*step] = true;
    const std::optional<int32_t> current = HighestCourseStep(menus);
    // Taken once before the loop, so the steps are judged at the same moment even if midnight
    // passes in between.
    const TDateTime now = NowLocal();
    const TGateParams params;
    bool any = false;
    for (int32_t step = kCourseFirstStep; step <= kCourseLastStep; ++step) {
        if (!shown[step]) continue;
        const TCourseGate g = CourseGate(records, step, now, params);
        // The blank line is written before each step but the first, so none trails at the end. An
        // empty current compares unequal to any step, so without a course step in MENUS no line
        // gets the "newest step" mark.
        Out(std::string(any ? "\n" : "") +
            Tr("step {1}: {2}, {3} {4}", {std::to_string(step), Cp932ToUtf8(CourseStepMenu(step)->Text()),
                                          std::to_string(g.Runs), Noun(Kind::Records, g.Runs)}) +
            (g.Passed ? Tr(", passed") : "") + (step == current ? Tr(", the newest step in MENUS") : "") + "\n");
        for (const std::string& line : GateLines(g, params)) Out("  " + line + "\n");
        any = true;
    }
    // Finding no course step is an answer and not a failure: it goes to stdout and the status
    // stays 0.
    if (!any) Out(Tr("no course steps in RECORDS or MENUS\n"));
    return 0;
}

// Loads both inputs, merges them into a third store and saves that one. The inputs are left as
// loaded, and OUT is written only after both loads have succeeded, so a failed load leaves an
// older OUT as it was.
template <class Store>
int MergeAs(const std::string& a, const std::string& b, const std::string& out, Kind kind) {
    Store first, second, merged;
    // Both inputs must load in full: a merge that quietly dropped the damaged
    // part of one would pass for the whole history.
    const bool loaded = Load(first, a);
    // Load stands first in the condition so that B is tried even when A has failed. With the
    // operands the other way round the short circuit would skip B, and its condition would come to
    // light only on the next attempt.
    if (!(Load(second, b) && loaded)) {
        std::fprintf(stderr, "%s",
                     Tr("{1} not written (\"sorvenna-data repair\" keeps what can be read)\n", {out}).c_str());
        return 1;
    }
    MergeCounts counts;
    // The choice is made at compile time since each merge function takes its own kind of store;
    // the branch for the other kind is not instantiated and need not fit this one.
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
    if (a.files.size() != 3) throw UsageError(Tr("merge takes A, B and OUT"));
    const std::string& first = a.files[0];
    const std::string& second = a.files[1];
    const std::string& out = a.files[2];
    OutIsNotAnInput(out, {first, second});
    const Kind kind = KindOf(a, first);
    // When the kind comes from the file names, both names must agree. An explicit --menus or
    // --records speaks for both files, and the comparison is then skipped.
    if (!a.records && KindOf(a, second) != kind)
        throw UsageError(
            Tr("{1} and {2} look like different kinds of file: give --menus or --records", {first, second}));
    return kind == Kind::Menus ? MergeAs<TMenuManager>(first, second, out, kind)
                               : MergeAs<TRecordManager>(first, second, out, kind);
}

// Turns the series behind the chart into CSV. The answer columns come from one menu, that of the
// newest run, so the width of the table is fixed before the first row.
int Daily(const Args& a) {
    if (a.files.size() != 1) throw UsageError(Tr("daily takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    DailyRange range = DailyRange::All;
    // The value is compared as text, so "07" is refused like any other unknown word. Leaving the
    // option out and giving "all" have the same effect.
    if (const std::optional<std::string> given = a.Option("--range")) {
        if (*given == "7")
            range = DailyRange::Week;
        else if (*given == "30")
            range = DailyRange::Month;
        else if (*given != "all")
            throw UsageError(Tr("--range takes 7, 30 or all"));
    }
    TRecordManager store;
    if (!Load(store, path)) return 1;
    if (store.Count() == 0) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no runs", {path}).c_str());
        return 1;
    }
    // The last record in the store counts as the newest run and supplies the menu. It exists
    // because an empty store has returned above.
    const DailySeries series = DailySeriesFor(store, *store.Records(store.Count() - 1).Menu(), range, NowLocal());
    std::string text = "date,answers,right,accuracy";
    // Three columns follow for each answer, so a menu with 2 answers gives 4 + 6 = 10. Name and
    // suffix are quoted together, which keeps a name with a comma in one column. The rows below
    // must list perAnswer in the order of answerNames to stay under these headings.
    for (const std::string& name : series.answerNames)
        for (const char* what : {":asked", ":right", ":accuracy"}) text += "," + CsvField(name + what);
    text += "\r\n";
    for (const DailyPoint& p : series.days) {
        // The right and asked counts are written beside each percentage, so days can be added up
        // again from the counts; averaging the percentages would weigh a short day like a long
        // one.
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
    if (a.files.size() != 1) throw UsageError(Tr("calendar takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    TRecordManager store;
    if (!Load(store, path)) return 1;
    if (store.Count() == 0) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no runs", {path}).c_str());
        return 1;
    }
    // The table is built in full and written at the end, so an error on the way leaves no half
    // table on stdout.
    std::string text = "date,runs,questions\r\n";
    for (const TPracticeDay& d : PracticeDays(store))
        text += DayText(d.Day) + "," + std::to_string(d.Runs) + "," + std::to_string(d.Questions) + "\r\n";
    Out(text);
    return 0;
}

// "2013-02-03 21:05", local time to the minute (seconds dropped).
std::string MinuteText(TDateTime t) {
    // The fields are padded with zeros so that the texts sort in date order. A four-digit year
    // gives 16 characters, well within the buffer, and snprintf would cut a longer text instead of
    // running over.
    const TDateTimeParts p = DecodeDateTime(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
    return buf;
}

int PitchTestCommand(const Args& a) {
    if (a.files.size() != 1) throw UsageError(Tr("pitchtest takes one RECORDS file"));
    const std::string& path = a.files[0];
    RecordsOnly(a, path);
    TRecordManager store;
    if (!Load(store, path)) return 1;
    const std::vector<TPitchTestPoint> history = PitchTestHistory(store);
    // No separate test for an empty file is needed: without runs there are no tests either, and
    // both cases end with this message and status 1.
    if (history.empty()) {
        std::fprintf(stderr, "%s\n", Tr("{1}: no pitch test", {path}).c_str());
        return 1;
    }
    std::string text = "date,questions,right,within1,mean_error\r\n";
    for (const TPitchTestPoint& p : history) {
        const TPitchTestFigures& f = p.Figures;
        // With nothing answered there is no mean. The field stays empty so that it cannot be read
        // as 0, which would mean a test without any error.
        text += MinuteText(p.Date) + "," + std::to_string(f.Questions) + "," + std::to_string(f.Right) + "," +
                std::to_string(f.Within1) + "," + (f.Questions > 0 ? CsvDecimal(f.MeanError) : "") + "\r\n";
    }
    Out(text);
    return 0;
}

// In the order --help lists them.
// The teacher's commands, in files of their own.
int Report(const Args& a) { return ReportCommand({a.files, a.options}); }
// These wrappers give the commands the signature that the table's rows need. They pass on the
// files and the options; the kind set by --menus or --records is not handed over.
int Class(const Args& a) { return ClassCommand({a.files, a.options}); }
// What a sync engine left, in a file of its own.
int Conflicts(const Args& a) { return ConflictsCommand({a.files, a.options}); }

// The help, the usage lines, the parser and the --profile handling read this table, so a new
// command needs a function above and a row here. The values go by position: name, synopsis,
// summary, details, function, what --profile supplies, and the options that take a value. A row
// may stop early, as merge does, and leaves the rest to the defaults of Command.
const Command kCommands[] = {
    {"dump",
     "[--menus|--records] FILE",
     {"the file as JSON", "ファイルを JSON で"},
     {"Writes FILE as a JSON array on stdout, one entry per line, texts as UTF-8.\n"
      "  menus.dat:   {\"title\", \"len\", \"chords\": [{\"notes\": [...], \"name\"}]}\n"
      "  records.dat: {\"date\" (local, ISO 8601 with milliseconds; null when out of range),\n"
      "                \"date_raw\" (the stored double), \"menu\": {...},\n"
      "                \"questions\": [{\"chord\", \"answer\", \"correct_answer\"}]}\n"
      "Exit status: 0 done, 1 the file cannot be read (the reason on stderr), 2 usage error.\n",
      "FILE を JSON の配列として標準出力に書きます。1 行に 1 項目、テキストは UTF-8 です。\n"
      "  menus.dat:   {\"title\", \"len\", \"chords\": [{\"notes\": [...], \"name\"}]}\n"
      "  records.dat: {\"date\"（ローカル時刻、ミリ秒付きの ISO 8601。範囲外なら null）,\n"
      "                \"date_raw\"（保存された double の値）, \"menu\": {...},\n"
      "                \"questions\": [{\"chord\", \"answer\", \"correct_answer\"}]}\n"
      "終了ステータス: 0 完了、1 ファイルが読めない（理由は標準エラーに）、2 使い方の誤り。\n"},
     Dump,
     ProfileFiles::Chosen},
    {"csv",
     "RECORDS",
     {"one CSV row per question of every run", "すべての練習の問題ごとに CSV を 1 行"},
     {"Writes one CSV row per question (RFC 4180, UTF-8, CRLF, a header row):\n"
      "  run (1 = the oldest, file order), date, menu, question (1-based),\n"
      "  notes (\"60 64 67\"), correct_answer, given_answer, correct (1 or 0).\n"
      "Exit status: 0 done, 1 the file cannot be read, 2 usage error.\n",
      "問題ごとに CSV を 1 行書きます（RFC 4180、UTF-8、CRLF、見出し行あり）:\n"
      "  run（1 = いちばん古い練習、ファイルの順）、date、menu、question（1 から）、\n"
      "  notes（\"60 64 67\"）、correct_answer、given_answer、correct（1 または 0）。\n"
      "終了ステータス: 0 完了、1 ファイルが読めない、2 使い方の誤り。\n"},
     Csv,
     ProfileFiles::Records},
    {"stats",
     "RECORDS [--runs N,N,...]",
     {"score table and accuracy lines of runs", "練習の成績表と正答率の行"},
     {"Prints the score table (rows: answers given, columns: correct answers; rates\n"
      "as the results page shows them: 総合 = 正答率 x 的中率, 正答率 = right of asked,\n"
      "的中率 = right of answered so) and the accuracy lines of the runs numbered\n"
      "N (1 = the oldest run, file order). A rate with nothing to measure shows as\n"
      "\"—\". Without --runs: every run of the newest run's menu. Runs of different\n"
      "menus print \"複数のメニューが混在\".\n"
      "Exit status: 0 done, 1 mixed menus, no runs or an unreadable file, 2 usage error.\n",
      "番号 N（1 = いちばん古い練習、ファイルの順）の練習の成績表（行: 答えた答え、\n"
      "列: 正しい答え。率は成績ページと同じく 総合 = 正答率 x 的中率、正答率 = 出題\n"
      "のうち正解、的中率 = その答えを答えたうち正解）と正答率の行を表示します。\n"
      "測るもののない率は \"—\" と表示します。--runs がなければ、いちばん新しい練習の\n"
      "メニューの練習すべて。違うメニューの練習が混ざると \"複数のメニューが混在\" と\n"
      "表示します。\n"
      "終了ステータス: 0 完了、1 メニューの混在・練習なし・読めないファイル、2 使い方の誤り。\n"},
     Stats,
     ProfileFiles::Records,
     {{"--runs", {"--runs needs run numbers", "--runs には練習の番号が要ります"}}}},
    {"check",
     "[--menus|--records] FILE",
     {"whether the file is sound", "ファイルが健全かどうか"},
     {"Exit 0 with one line (\"records.dat: 1234 runs, ok\") when the program\n"
      "loads FILE (data it would pass over is noted on stderr); exit 1 saying\n"
      "what is wrong and where (entry, byte offset in the uncompressed data) when\n"
      "it would not. Exit status 2: usage error.\n",
      "プログラムが FILE を読み込めるなら 1 行（\"records.dat: 練習記録 1234 件、問題なし\"）\n"
      "を書いて 0 で終了します（読み飛ばすデータがあれば標準エラーに書きます）。読み込め\n"
      "ないなら、何がどこ（項目、展開後のデータでのバイト位置）で悪いかを書いて 1 で\n"
      "終了します。終了ステータス 2: 使い方の誤り。\n"},
     Check,
     ProfileFiles::Chosen},
    {"repair",
     "[--menus|--records] IN OUT",
     {"write what can be read of IN to OUT", "IN から読めるものを OUT に書く"},
     {"Loads the entries of IN that can be read in full and writes them to OUT\n"
      "in the program's own form, then says how many were kept and lost.\n"
      "IN is never written. Exit status: 0 OUT written, 1 IN cannot be opened or\n"
      "OUT cannot be written, 2 usage error.\n",
      "IN のうち完全に読める項目を読み込み、プログラム自身の形式で OUT に書き、\n"
      "いくつ残りいくつ失われたかを表示します。\n"
      "IN に書き込むことはありません。終了ステータス: 0 OUT を書いた、1 IN が開けない\n"
      "または OUT が書けない、2 使い方の誤り。\n"},
     Repair,
     ProfileFiles::Chosen},
    {"course",
     "RECORDS MENUS",
     {"the chord course's gate figures per step", "和音コースの段階ごとの進級条件の数字"},
     {"Prints, for every step of the chord course that has runs in RECORDS or is a\n"
      "menu in MENUS, the gate the test page shows: days since the step's first\n"
      "run, per chord the accuracy over its last 100 answers and the answers so\n"
      "far, and whether the next chord may come (95% and 14 days, the defaults).\n"
      "Exit status: 0 done, 1 a file cannot be read, 2 usage error.\n",
      "和音コースの段階のうち RECORDS に練習があるか MENUS にメニューがあるものごとに、\n"
      "テストページに出る進級条件を表示します: その段階の最初の練習からの日数、和音\n"
      "ごとの直近 100 回の答えの正答率とこれまでの答えの数、次の和音に進めるかどうか\n"
      "（既定の 95% と 14 日）。\n"
      "終了ステータス: 0 完了、1 ファイルが読めない、2 使い方の誤り。\n"},
     CourseCommand,
     ProfileFiles::RecordsAndMenus},
    {"merge",
     "[--menus|--records] A B OUT",
     {"join two files (two computers' histories)", "2 つのファイルをつなぐ（2 台のコンピューターの履歴）"},
     {"Joins two files, e.g. the histories of two computers, into OUT, written the\n"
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
      "2 つのファイル（たとえば 2 台のコンピューターの履歴）をつないで OUT に書きます。\n"
      "書き方はプログラムの保存と同じです（一時ファイルを書いてから名前を変えます）。\n"
      "  records: A と B のすべての練習を日付の順に（それぞれのファイルの中の順は\n"
      "           そのまま）。A の練習とまったく同じ（日付と記録がバイト単位で同じ）\n"
      "           B の練習は除きます。少しでも違う練習はすべて残します。\n"
      "  menus:   A のメニューを順に、続いて A にない B のメニュー。A のメニューと\n"
      "           題名が同じものは、題名に印を付けて残します。\n"
      "A からいくつ、B からいくつ来たか、A にすでにあるため除いたのがいくつかを\n"
      "表示します。A と B に書き込むことはありません。どちらかが完全に読めないとき\n"
      "は OUT を書きません。\n"
      "終了ステータス: 0 OUT を書いた、1 入力が読めないか OUT が書けない、\n"
      "2 使い方の誤り。\n"},
     Merge},
    {"daily",
     "RECORDS [--range 7|30|all]",
     {"accuracy per day as CSV (the results page's chart)", "日ごとの正答率を CSV で（成績ページのグラフ）"},
     {"The figures of the results page's chart as CSV (UTF-8, CRLF): the runs of\n"
      "the newest run's menu summed per local day, oldest first, one row per day\n"
      "with runs (days without runs have no row). --range: the last 7 or 30 days\n"
      "up to today, or all days (the default). Columns:\n"
      "  date (YYYY-MM-DD), answers, right, accuracy (percent, two decimals),\n"
      "  then for each answer of the menu NAME:asked (questions whose correct\n"
      "  answer it was), NAME:right and NAME:accuracy. An accuracy with nothing\n"
      "  to measure is empty.\n"
      "Exit status: 0 done, 1 no runs or an unreadable file, 2 usage error.\n",
      "成績ページのグラフの数字を CSV（UTF-8、CRLF）で: いちばん新しい練習のメニュー\n"
      "の練習をローカルの日ごとに合計し、古い順に、練習のある日ごとに 1 行（練習の\n"
      "ない日の行はありません）。--range: 今日までの直近 7 日または 30 日、あるいは\n"
      "すべての日（既定）。列:\n"
      "  date（YYYY-MM-DD）、answers、right、accuracy（百分率、小数 2 桁）、\n"
      "  続いてメニューの答えごとに NAME:asked（それが正しい答えだった問題の数）、\n"
      "  NAME:right と NAME:accuracy。測るもののない正答率は空です。\n"
      "終了ステータス: 0 完了、1 練習なしまたは読めないファイル、2 使い方の誤り。\n"},
     Daily,
     ProfileFiles::Records,
     {{"--range", {"--range needs 7, 30 or all", "--range には 7、30 または all が要ります"}}}},
    {"calendar",
     "RECORDS",
     {"runs and questions per day as CSV (practice calendar)", "日ごとの練習回数と問題数を CSV で（練習カレンダー）"},
     {"The practice calendar as CSV (UTF-8, CRLF): the runs of every menu counted\n"
      "per local calendar day, one row per day from the first run's day to the\n"
      "last run's day, days without runs included with zeros (a run whose date is\n"
      "damaged is left out). Columns:\n"
      "  date (YYYY-MM-DD), runs, questions (of the day's runs, answered or not).\n"
      "Exit status: 0 done, 1 no runs or an unreadable file, 2 usage error.\n",
      "練習カレンダーを CSV（UTF-8、CRLF）で: すべてのメニューの練習をローカルの暦日\n"
      "ごとに数え、最初の練習の日から最後の練習の日まで 1 日 1 行、練習のない日も 0 で\n"
      "含めます（日付の壊れた練習は除きます）。列:\n"
      "  date（YYYY-MM-DD）、runs、questions（その日の練習の問題数、答えたかどうかによらず）。\n"
      "終了ステータス: 0 完了、1 練習なしまたは読めないファイル、2 使い方の誤り。\n"},
     Calendar,
     ProfileFiles::Records},
    {"pitchtest",
     "RECORDS",
     {"the figures of every single-tone pitch test as CSV", "すべての単音テストの数字を CSV で"},
     {"The figures of every single-tone pitch test (a run of a menu titled 単音テスト\n"
      "whose chords are single notes) as CSV (UTF-8, CRLF), one row per test,\n"
      "oldest first; a run whose date is damaged is left out. Columns:\n"
      "  date (local, YYYY-MM-DD HH:MM), questions (those answered), right (the\n"
      "  pitch class named), within1 (at most one semitone off), mean_error\n"
      "  (semitones between the pitch classes of tone and answer around the\n"
      "  circle, 0 to 6, two decimals; empty when nothing was answered).\n"
      "Exit status: 0 done, 1 no pitch test or an unreadable file, 2 usage error.\n",
      "すべての単音テスト（単音テストという題で、和音がすべて単音のメニューの練習）の\n"
      "数字を CSV（UTF-8、CRLF）で、テストごとに 1 行、古い順に書きます。日付の壊れた\n"
      "練習は除きます。列:\n"
      "  date（ローカル時刻、YYYY-MM-DD HH:MM）、questions（答えた問題）、right（音名が\n"
      "  合っていた数）、within1（ずれが半音 1 つ以内）、mean_error（音と答えの音名の\n"
      "  間の半音の数を円環で測った平均、0 から 6、小数 2 桁。何も答えていなければ空）。\n"
      "終了ステータス: 0 完了、1 単音テストなしまたは読めないファイル、2 使い方の誤り。\n"},
     PitchTestCommand,
     ProfileFiles::Records},
    {"report",
     "--from DATE --to DATE --pdf FILE",
     {"a learner's practice record for the teacher (PDF)", "先生に見せる学習者の練習記録（PDF）"},
     {"Writes a learner's practice record for the teacher as a PDF file (A4): the\n"
      "days --from to --to (both included, at most 731), the chord course's step\n"
      "with its gate, one row per day (runs, questions, right %, the chords\n"
      "missed), each chord's accuracy, the confusions with their kind (far: two\n"
      "chords that share no note, heard as high and low; near: the others), the\n"
      "pitch tests and a calendar of the days. The learner is NAME in the data\n"
      "folder, else the one the program opens; the paper is in the language the\n"
      "window shows that learner. FILE is written the way the program saves.\n"
      "Exit status: 0 written, 1 the learner's files cannot be read or FILE cannot\n"
      "be written, 2 usage error.\n",
      "先生に見せる学習者の練習記録を PDF ファイル（A4）に書きます: --from から --to\n"
      "まで（両日を含み、731 日まで）の日々、和音コースの段階と進級条件、1 日 1 行の\n"
      "練習（回数、問題数、正答率、間違えた和音）、和音ごとの正答率、種類つきの取り違え\n"
      "（遠い: 共通の音がない和音で、高低で聞いているしるし。近い: そのほか）、単音\n"
      "テスト、練習した日のカレンダー。学習者はデータフォルダーの NAME、なければ\n"
      "プログラムが開く学習者です。記録はその学習者のウィンドウと同じ言語で書きます。\n"
      "FILE はプログラムと同じやり方で保存します。\n"
      "終了ステータス: 0 書いた、1 学習者のファイルが読めない、または FILE が書けない、\n"
      "2 使い方の誤り。\n"},
     Report,
     ProfileFiles::Learner,
     {{"--from", {"--from needs a date", "--from には日付が要ります"}},
      {"--to", {"--to needs a date", "--to には日付が要ります"}},
      {"--pdf", {"--pdf needs a file", "--pdf にはファイルが要ります"}},
      // the learner, also after the command
      {"--profile", {"--profile needs a learner's name", "--profile には学習者の名前が要ります"}}}},
    {"class",
     "FOLDER... [--pdf FILE]",
     {"a teacher's table of pupils as CSV (and PDF)", "先生のための生徒の一覧を CSV で（と PDF で）"},
     {"A teacher's table of pupils as CSV (UTF-8, CRLF), one row per learner, as of\n"
      "today. A FOLDER is a learner's folder (records.dat, menus.dat), named after\n"
      "the learner, or a data folder with its learners (learners.txt). Columns:\n"
      "  learner, last_run (the newest run's local date), runs_7d (runs on the\n"
      "  last 7 days), days_28d (days with a run among the last 28), streak (days\n"
      "  in a row), step (the chord course's step, 0 when not on the course),\n"
      "  days_on_step, weakest (the step's chord with the lowest accuracy over its\n"
      "  last 100 answers), weakest_percent, far_percent (confusions of two chords\n"
      "  that share no note, as a percentage of the last 28 days' mistakes),\n"
      "  pitch_test_percent (pitch classes named right in the newest pitch test).\n"
      "  A percentage with nothing to measure is empty.\n"
      "--pdf FILE: the same table as a PDF page (A4 landscape) too.\n"
      "A folder that cannot be read is named on stderr with the reason; the others\n"
      "are still reported.\n"
      "Exit status: 0 done, 1 no folder could be read or FILE cannot be written,\n"
      "2 usage error.\n",
      "先生のための生徒の一覧を、今日の時点で CSV（UTF-8、CRLF）にします。1 人 1 行です。\n"
      "FOLDER は学習者のフォルダー（records.dat、menus.dat。フォルダー名を学習者の\n"
      "名前とします）か、学習者たちのいるデータフォルダー（learners.txt）です。列:\n"
      "  learner、last_run（最後の練習の日付）、runs_7d（直近 7 日の回数）、days_28d\n"
      "  （直近 28 日のうち練習した日数）、streak（連続日数）、step（和音コースの段階。\n"
      "  コース外は 0）、days_on_step、weakest（その段階で直近 100 問の正答率が\n"
      "  いちばん低い和音）、weakest_percent、far_percent（直近 28 日の間違いのうち、\n"
      "  共通の音がない和音の取り違えの割合）、pitch_test_percent（いちばん新しい\n"
      "  単音テストの音名の正答率）。測るものがない割合は空欄です。\n"
      "--pdf FILE: 同じ表を PDF（A4 横）にも書きます。\n"
      "読めないフォルダーは理由とともに標準エラーに書き、ほかのフォルダーは一覧に\n"
      "入れます。\n"
      "終了ステータス: 0 完了、1 どのフォルダーも読めない、または FILE が書けない、\n"
      "2 使い方の誤り。\n"},
     Class,
     ProfileFiles::None,
     {{"--pdf", {"--pdf needs a file", "--pdf にはファイルが要ります"}}}},
    {"conflicts",
     "[FOLDER]",
     {"a sync engine's conflict copies and what they would add",
      "同期ソフトが残した競合コピーと、取り込むと加わるもの"},
     {"Lists the conflict copies that a sync engine (Syncthing, Nextcloud, Dropbox)\n"
      "left in the folder of every learner of the data folder, in FOLDER, or with\n"
      "--profile NAME in the folder of the learner NAME, and what merging each\n"
      "would add, as Sorvenna merges them: the runs and menus that the folder's\n"
      "own files lack, the learners that learners.txt lacks; copies of config.ini\n"
      "and last-learner.txt are only moved aside. Changes nothing: Sorvenna merges\n"
      "the copies when it starts or sees them, and moves them into the folder's\n"
      "merged/.\n"
      "Exit status: 0 done, 1 a folder cannot be read, 2 usage error.\n",
      "同期ソフト（Syncthing、Nextcloud、Dropbox）がデータフォルダーの各学習者の\n"
      "フォルダー、FOLDER、または --profile NAME では学習者 NAME のフォルダーに\n"
      "残した競合コピーと、Sorvenna がそれぞれを取り込むと加わるもの（フォルダーの\n"
      "ファイルにない練習記録とメニュー、learners.txt にない学習者）を表示します。\n"
      "config.ini と last-learner.txt のコピーは脇に移すだけです。何も変更しません:\n"
      "Sorvenna は起動時やコピーを見つけたときに取り込み、フォルダーの merged/ に\n"
      "移します。\n"
      "終了ステータス: 0 完了、1 フォルダーが読めない、2 使い方の誤り。\n"},
     Conflicts,
     ProfileFiles::Learner,
     // the learner, also after the command
     {{"--profile", {"--profile needs a learner's name", "--profile には学習者の名前が要ります"}}}},
};

// The names of the commands that `holds` picks, as a list in the tool's
// language: "a, b and c".
std::string NamesOf(const std::function<bool(const Command&)>& holds) {
    // The names are collected first because the word before a name depends on whether it is the
    // last. Three give "a, b and c", two "a and b", one stands alone, and none gives an empty
    // text, which MainUsage uses to drop a line.
    std::vector<const char*> names;
    for (const Command& c : kCommands)
        if (holds(c)) names.push_back(c.name);
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : Tr(i + 1 == names.size() ? " and " : ", ")) + std::string(names[i]);
    return list;
}

// Tells whether an option that takes a value is in the command's own row. Parse needs this because
// OptionNamed searches the rows of all commands.
bool Takes(const Command& c, const std::string& option) {
    return std::any_of(c.options.begin(), c.options.end(), [&](const ValueOption& o) { return o.name == option; });
}

// Shared by the usage line and the --help list, so that both show a command in the same form.
std::string NameAndSynopsis(const Command& c) { return std::string(c.name) + " " + c.synopsis; }

// The usage line shown with the command's usage errors, first in its --help.
std::string ShortUsage(const Command& c) { return Tr("usage: sorvenna-data {1}\n", {NameAndSynopsis(c)}); }

// The line shown with a usage error before a command is known.
std::string ShortUsage() {
    // Built from the table in its own order, as "{dump|csv|...}", so a new row appears here by
    // itself.
    std::string names;
    for (const Command& c : kCommands) names += (names.empty() ? "" : "|") + std::string(c.name);
    return Tr("usage: sorvenna-data {1} [OPTIONS] FILE... (--help for more)\n", {"{" + names + "}"});
}

// --help: every command with its summary, then what --profile reads for which.
std::string MainUsage() {
    // The summaries start in one column; a longer synopsis puts its summary on the next line.
    constexpr size_t kSummaryColumn = 34;
    std::string list;
    for (const Command& c : kCommands) {
        const std::string synopsis = "  " + NameAndSynopsis(c);
        // At least two spaces must fit before the summary. "  csv RECORDS" has 13 characters and
        // gets 21 spaces; the check row has 32 and gets exactly 2; the daily row has 34, so its
        // summary goes on the next line under the same column.
        list += synopsis +
                (synopsis.size() + 2 <= kSummaryColumn ? std::string(kSummaryColumn - synopsis.size(), ' ')
                                                       : "\n" + std::string(kSummaryColumn, ' ')) +
                Tr(c.summary) + "\n";
    }
    // One line for each way --profile can stand in for arguments. None is absent because it has
    // nothing to say; another value added to ProfileFiles would need its own line here to appear
    // in the help.
    const std::pair<ProfileFiles, const char*> kinds[] = {
        {ProfileFiles::Records, "RECORDS for {1}"},
        {ProfileFiles::RecordsAndMenus, "RECORDS and MENUS for {1}"},
        {ProfileFiles::Chosen, "the file given by --menus or --records for {1}"},
        {ProfileFiles::Learner, "that learner for {1}"},
    };
    std::string profile;
    for (const auto& [files, line] : kinds) {
        // The binding is copied into the capture under its own name, which also works with
        // compilers whose lambdas cannot capture a structured binding directly.
        const std::string names = NamesOf([files = files](const Command& c) { return c.profile == files; });
        if (!names.empty()) profile += "    " + Tr(line, {names}) + "\n";
    }
    return Tr("usage: sorvenna-data {1}\n", {"COMMAND [OPTIONS] FILE..."}) +
           Tr("Look into, export, check and rescue Sorvenna's menus.dat and records.dat.\n") + "\n" + list + "\n" +
           Tr("The kind of FILE is told by its name (menus..., records...) unless given.\n"
              "\"sorvenna-data COMMAND --help\" describes a command. Exit status 2: usage error.\n") +
           "\n" +
           Tr("sorvenna-data --profile NAME COMMAND [OPTIONS] [FILE...]\n"
              "  reads the files of the learner NAME in the data folder (any letter case)\n"
              "  in place of the first FILE arguments:\n") +
           profile +
           Tr("  The data folder is $SORVENNA_DATA_DIR, else $XDG_DATA_HOME/sorvenna,\n"
              "  else ~/.local/share/sorvenna.\n"
              "  e.g. sorvenna-data --profile たろう stats\n");
}

// The option of any command that arg gives ("--runs", "--runs=3"); null for none.
const ValueOption* OptionNamed(const std::string& arg) {
    for (const Command& c : kCommands)
        for (const ValueOption& o : c.options) {
            const std::string name = o.name;
            // rfind with position 0 tests for a prefix, and the "=" in it keeps "--runsx" from
            // passing as "--runs". The first row with the option wins, so rows that share one,
            // such as --pdf in report and class, should carry the same text for a missing value.
            if (arg == name || arg.rfind(name + "=", 0) == 0) return &o;
        }
    return nullptr;
}

// The command line, or help (true) to show.
bool Parse(int argc, char** argv, Args& a) {
    // The command must be the first word. It is stored before the options are read, so a later
    // usage error can show that command's own usage line; if none matches it stays null and main
    // shows the general one.
    for (const Command& c : kCommands)
        if (argc >= 2 && std::strcmp(argv[1], c.name) == 0) a.command = &c;
    if (!a.command) throw UsageError(argc < 2 ? Tr("no command") : Tr("unknown command: {1}", {argv[1]}));
    bool help = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Reading goes on after --help, so a wrong option further along is still a usage error
            // and the help is not shown.
            help = true;
        } else if (arg == "--menus" || arg == "--records") {
            // Repeating the same flag is harmless; only the opposite one is refused. The optional
            // keeps "not given" apart from the two kinds.
            if (a.records && *a.records != (arg == "--records"))
                throw UsageError(Tr("--menus and --records exclude each other"));
            a.records = arg == "--records";
        } else if (const ValueOption* o = OptionNamed(arg)) {
            const std::string name = o->name;
            // --profile is the tool's own, before the command; only report takes it after as well.
            if (name == "--profile" && !Takes(*a.command, name)) throw UsageError(Tr("unknown option: {1}", {arg}));
            // The option exists but belongs elsewhere, and the message names its commands: --runs
            // given to csv is answered with "--runs belongs to stats".
            if (!Takes(*a.command, name))
                throw UsageError(
                    Tr("{1} belongs to {2}", {name, NamesOf([&](const Command& c) { return Takes(c, name); })}));
            if (arg == name) {
                // The next word is taken as the value whatever it looks like, so "--runs --help"
                // asks for runs named "--help" and shows no help.
                if (++i >= argc) throw UsageError(Tr(o->missing));
                // Assignment into the map means that the last one counts when an option is given
                // twice.
                a.options[name] = argv[i];
            } else {
                // Skips the name and the "=": for "--runs=3,5" the name has 6 characters and the
                // value starts at 7. Nothing after the "=" gives an empty value that still counts
                // as given.
                a.options[name] = arg.substr(name.size() + 1);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and counts as a file name. "--" ends up here
            // as well, since it has no special meaning as an end of options.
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
        // A name that cannot be resolved is a mistake on the command line, so the error is passed
        // on as a usage error and ends with status 2, not 1.
        folder = ResolveProfileFolder(DataFolder(), name);
    } catch (const EProfileError& e) {
        throw UsageError(e.what());
    }
    const std::string menus = (fs::path(folder) / "menus.dat").string();
    const std::string records = (fs::path(folder) / "records.dat").string();
    const std::string command = a.command->name;
    std::vector<std::string> own;
    switch (a.command->profile) {
        case ProfileFiles::Records: own = {records}; break;
        case ProfileFiles::RecordsAndMenus: own = {records, menus}; break;
        case ProfileFiles::Chosen:
            // Without a FILE argument there is no name to tell the kind from, so the user has to
            // say which of the learner's two files is meant.
            if (!a.records) throw UsageError(Tr("{1} --profile needs --menus or --records", {command}));
            own = {*a.records ? records : menus};
            break;
        // These commands find the learner's files themselves, so the name travels as an option and
        // the file list is left alone. As this runs after Parse, a name given before the command
        // replaces one given after it.
        case ProfileFiles::Learner: a.options["--profile"] = name; return;
        case ProfileFiles::None: throw UsageError(Tr("--profile does not apply to {1}", {command}));
    }
    // Inserted at the front because the commands read their inputs first: repair with a single OUT
    // becomes the learner's file followed by OUT. The command's own count of files is checked
    // afterwards, so one argument too many is still noticed.
    a.files.insert(a.files.begin(), own.begin(), own.end());
}

// Takes "--profile NAME" or "--profile=NAME" off the front of the command line.
std::optional<std::string> TakeProfile(int& argc, char**& argv) {
    // Handled apart from Parse, which expects the command as its first word. Without --profile in
    // front, argc and argv are left untouched.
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
    // Moves the program name to just before the rest and lets argv start there. From "tool
    // --profile NAME stats" with argc 4, used is 2, and "tool stats" with argc 2 remains, as if
    // the option had never been typed.
    argv[used] = argv[0];
    argv += used;
    argc -= used;
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first so that even an error in --profile is reported in the user's language.
    SetToolLanguage(ToolLanguageOf());
    std::optional<std::string> profile;
    try {
        // Must run before the tests for a single argument below, which count on --profile and its
        // name being gone.
        profile = TakeProfile(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "sorvenna-data: %s\n%s", e.what(), ShortUsage().c_str());
        return 2;
    }
    if (argc == 2 &&
        (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0)) {
        std::fputs(MainUsage().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("sorvenna-data %s\n", SORVENNA_VERSION);
        return 0;
    }
    // Declared outside the try block because the handler for usage errors looks at a.command to
    // choose the usage line.
    Args a;
    try {
        // Help is shown before the profile is resolved, so it also works with a learner's name
        // that does not exist.
        if (Parse(argc, argv, a)) {
            std::fputs((ShortUsage(*a.command) + Tr(a.command->details)).c_str(), stdout);
            return 0;
        }
        if (profile) UseProfile(a, *profile);
        const int status = a.command->run(a);
        // Output may still sit in the buffer when the command returns. Flushing here brings out a
        // failed write, on a full disk for instance, while the exit status can still report it.
        if (std::fflush(stdout) != 0) {
            std::perror("sorvenna-data: stdout");
            return 1;
        }
        return status;
    } catch (const UsageError& e) {
        // Stands ahead of the general handler so that usage errors end with 2 and add the usage
        // line, while other exceptions end with 1 and their message alone.
        std::fprintf(stderr, "sorvenna-data: %s\n%s", e.what(),
                     (a.command ? ShortUsage(*a.command) : ShortUsage()).c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvenna-data: %s\n", e.what());
        return 1;
    }
}
