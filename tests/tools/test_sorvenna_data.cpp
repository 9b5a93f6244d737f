// sorvenna-data as its users run it: the built program on files made here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "Course.h"
#include "DailySeries.h"
#include "CourseGate.h"
#include "DataMerge.h"
#include "PitchTest.h"
#include "Profiles.h"
#include "ScoreBoard.h"
#include "ToolTexts.h"
#include "store_support.h"
#include "report_history.h"
#include "uTrainer.h"
#include "answered_run.h"

// Starts the built sorvenna-data program as a child process on files written into a temporary
// folder, and checks its exit status, its two output streams and the files it leaves behind. The
// Tool fixture writes the sample files before a test begins; the test adds damaged, merged or
// per-learner files and calls Run, which hands back status and output together in a Result.
// Expected values are literals worked out by hand or come from the model classes linked into this
// test, so tool and model are held to the same reading of a file. The locale and the data folder
// reach the tool through its environment. The two ToolTexts tests at the end call the translation
// functions directly and start no process.
extern char** environ;

using namespace store_support;

namespace {

// What one run of the tool left: an exit code of 0 to 255, 128 plus the signal number when a
// signal ended it, and both streams byte for byte.
struct Result {
    // Stays -1 when the program could not be started. No exit code has that value, so such a run
    // cannot match a status a test expects.
    int status = -1;
    std::string out, err;
};

// Copies byte for byte, zero bytes included, so line ends and escapes can be compared exactly.
std::string Text(const Bytes& b) { return {b.begin(), b.end()}; }

// Runs the tool with args, its output caught in files of dir. The locale is
// taken out of the environment (English, as under C) unless given in locale,
// e.g. {"LANG=ja_JP.UTF-8"}.
Result Run(const TempDir& dir, std::vector<std::string> args, const std::vector<std::string>& locale = {}) {
    // The program's own path must stand first, as argv[0]. args is a copy, so the caller's list
    // does not grow, and the insertion comes before the pointers are taken because it may move the
    // strings.
    args.insert(args.begin(), SORVENNA_DATA_BIN);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // posix_spawn finds the end of the list by this null. The pointers refer into args, which must
    // stay unchanged until the child is started.
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    // The rest of the environment is passed on as it is, which is how a data folder set by
    // DataFolderSet reaches the tool.
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        // rfind with position 0 looks at the start of the name alone, so LC_ALL and LC_MESSAGES
        // are dropped while PATH stays. LANGUAGE and LANG need their own tests, as neither begins
        // with LC_.
        if (name != "LANGUAGE" && name != "LANG" && name.rfind("LC_", 0) != 0) envText.push_back(var);
    }
    // Added after the filter, so these entries are the sole locale settings the child sees. With
    // an empty list it has none and falls back to C.
    envText.insert(envText.end(), locale.begin(), locale.end());
    std::vector<char*> envp;
    // Taken once envText has its final size, since a later insertion could move the strings and
    // leave the pointers dangling.
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Fixed names in the test's own folder: two runs at the same time in one folder would write
    // over each other's output.
    const std::string out = dir / ".stdout", err = dir / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 become files rather than pipes, so a long output cannot block the child
    // while the parent waits for it to end.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    Result r;
    // Returns 0 on success and an error number otherwise. argv[0] is used as a path, without a
    // search through PATH.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        // The output files are complete only once the child has ended, so this wait must come
        // before they are read.
        waitpid(pid, &status, 0);
        // The shell's convention for signals: an abort, signal 6, becomes 134, so a crash cannot
        // pass for the tool's own 1 or 2.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Text(ReadFile(out));
    r.err = Text(ReadFile(err));
    // Both files are read into r by now; removing them keeps one call's output out of the next
    // one's way.
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

// Splits at line feeds and drops them. A carriage return stays on its line, an empty line gives an
// empty string, and a final line feed adds no extra element: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Sample files and the means to run the tool on them. tricky and history stay in memory as the
// model's view of records.dat and records-history.dat, so a test can compare the tool's work with
// the runs that went in.
class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        // Five menus with awkward contents: an empty title, line breaks within a title, a chord
        // without notes, extreme note numbers and a negative length. The dump test looks for these
        // one by one.
        TMenuManager menus;
        for (auto& m : TrickyMenus()) menus.Add(std::move(m));
        menus.SaveToFile(Path("menus.dat"));

        // Eight runs. tricky.Records(i) is what the tool calls run i + 1, as its run numbers start
        // at 1.
        for (const TrickyRun& r : TrickyRuns()) tricky.AddRecord(*r.rec, r.date);
        tricky.SaveToFile(Path("records.dat"));

        // Two small runs whose tables can be checked by hand: 2 right of 3, and
        // rows (3, 1), (0, 0), which leaves answer B with nothing to measure.
        TTrainingMenu ab, y;
        // The comma, the quotes and the line break in this title force the CSV output to quote and
        // the JSON output to escape.
        ab.SetText("AB, \"two\"\r\nline 2");
        ab.SetLen(3);
        ab.AddChord({60}, "A");
        ab.AddChord({62}, "B");
        y.SetText("Y");
        // Four questions, matching the four listed for this menu below, so AnsweredRun adds none
        // with a randomly drawn chord.
        y.SetLen(4);
        y.AddChord({60, 64}, "A");
        y.AddChord({62}, "B");
        TRecordManager examples;
        // Each pair is chord asked, answer given: chord 0 answered right twice, then chord 1
        // answered with 0, which is wrong. The 250 milliseconds must come out again as .250 in the
        // CSV and JSON dates.
        examples.AddRecord(AnsweredRun(ab, {{0, 0}, {0, 0}, {1, 0}}), EncodeDateTime({2013, 2, 3, 21, 5, 17, 250}));
        // A date counts days from 1899-12-30, with the time as the fraction, so 1.5 is noon on
        // 1899-12-31. This second run is thus dated long before the first, though it is stored
        // last.
        examples.AddRecord(AnsweredRun(y, {{0, 0}, {0, 0}, {0, 0}, {0, 1}}), 1.5);
        examples.SaveToFile(Path("records-examples.dat"));

        // Default-menu runs around one run of another menu; the newest is of the default menu.
        MtSeed(4357);
        // The generator has just been seeded, so the random answers given below repeat from test
        // to test and the expected figures can rely on them.
        auto def = CreateDefaultMenu();
        for (int i = 0; i < 6; ++i) {
            // Index 3, which the tool calls run 4, is the one run of the other menu. A command
            // that keeps to the newest run's menu must therefore take runs 1, 2, 3, 5 and 6.
            const TTrainingMenu& m = i == 3 ? ab : *def;
            auto r = std::make_unique<TTestRecord>();
            r->SetMenu(m);
            // Every question gets some answer, right or wrong, with an index below the menu's
            // number of answers; none is left unanswered.
            for (int32_t q = 0; q < r->NumRecords(); ++q) r->SetAnswers(q, MtRandomInt(m.NumAnswers()));
            // Whole numbers are midnights, here one day apart and ascending. The merge test needs
            // distinct dates in index order to tell where each run belongs.
            history.AddRecord(*r, 41000.0 + i);
        }
        history.SaveToFile(Path("records-history.dat"));
    }
    std::string Path(const std::string& name) const { return dir / name; }
    // This member hides the free function of the same name, hence the :: in its body. It supplies
    // the fixture's folder for the captured output.
    Result Run(std::vector<std::string> args, const std::vector<std::string>& locale = {}) {
        return ::Run(dir, std::move(args), locale);
    }

    TempDir dir;
    TRecordManager tricky, history;
};

// Misuse ends with status 2 and a hint on stderr; a request for help ends with 0 and its text on
// stdout. One table covers both, and its expected texts are fragments, not whole messages.
TEST_F(Tool, UsageErrorsAndHelp) {
    const std::string records = Path("records.dat");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* outStart;  // stdout begins so (usage errors: stdout empty)
        const char* errHas;    // stderr holds this
    };
    // Runs are counted from 1, so run 0 and run 9 of 8 are both refused. The "./" paths name an
    // input in another spelling, which a plain comparison of path texts would let through as a
    // separate output file.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "usage: sorvenna-data COMMAND", ""},
        {{"dump", "--help"}, 0, "usage: sorvenna-data dump", ""},
        {{"csv", "-h"}, 0, "usage: sorvenna-data csv", ""},
        {{"stats", "--help"}, 0, "usage: sorvenna-data stats", ""},
        {{"check", "--help"}, 0, "usage: sorvenna-data check", ""},
        {{"repair", "--help"}, 0, "usage: sorvenna-data repair", ""},
        {{}, 2, "", "no command"},
        {{"frobnicate"}, 2, "", "unknown command"},
        {{"dump"}, 2, "", "usage: sorvenna-data dump"},
        {{"dump", records, records}, 2, "", "usage: sorvenna-data dump"},
        {{"dump", "--verbose", records}, 2, "", "unknown option"},
        {{"dump", "--menus", "--records", records}, 2, "", "exclude"},
        {{"check", "--runs", "1", records}, 2, "", "--runs belongs to stats"},
        {{"stats", records, "--runs"}, 2, "", "--runs needs"},
        {{"stats", records, "--runs", "0"}, 2, "", "there is no run 0"},
        {{"stats", records, "--runs=9"}, 2, "", "the file has 8 runs"},
        {{"stats", records, "--runs", "1,x"}, 2, "", "run numbers"},
        {{"stats", records, "--runs="}, 2, "", "run numbers"},
        {{"stats", "--menus", records}, 2, "", "records file"},
        {{"csv", Path("menus.dat")}, 2, "", "looks like a menus file"},
        {{"repair", records}, 2, "", "usage: sorvenna-data repair"},
        {{"repair", records, records}, 2, "", "never writes over IN"},
        {{"repair", records, dir / "./records.dat"}, 2, "", "never writes over IN"},
        {{"merge", "--help"}, 0, "usage: sorvenna-data merge", ""},
        {{"daily", "--help"}, 0, "usage: sorvenna-data daily", ""},
        {{"merge", records, records}, 2, "", "usage: sorvenna-data merge"},
        {{"merge", records, Path("records-examples.dat"), records}, 2, "", "never writes over its inputs"},
        {{"merge", records, Path("records-examples.dat"), dir / "./records-examples.dat"}, 2, "", "A or B"},
        {{"merge", records, Path("menus.dat"), Path("records-out.dat")}, 2, "", "different kinds"},
        {{"daily", records, "--range", "14"}, 2, "", "--range takes 7, 30 or all"},
        {{"daily", records, "--range"}, 2, "", "--range needs"},
        {{"stats", records, "--range=7"}, 2, "", "--range belongs to daily"},
        {{"daily", Path("menus.dat")}, 2, "", "looks like a menus file"},
        {{"calendar", "--help"}, 0, "usage: sorvenna-data calendar", ""},
        {{"calendar"}, 2, "", "usage: sorvenna-data calendar"},
        {{"calendar", records, records}, 2, "", "calendar takes one RECORDS file"},
        {{"calendar", Path("menus.dat")}, 2, "", "looks like a menus file"},
        {{"calendar", records, "--range", "7"}, 2, "", "--range belongs to daily"},
        {{"pitchtest", "--help"}, 0, "usage: sorvenna-data pitchtest", ""},
        {{"pitchtest"}, 2, "", "usage: sorvenna-data pitchtest"},
        {{"pitchtest", records, records}, 2, "", "usage: sorvenna-data pitchtest"},
        {{"pitchtest", records, "--runs", "1"}, 2, "", "--runs belongs to stats"},
        {{"pitchtest", Path("menus.dat")}, 2, "", "looks like a menus file"},
    };
    // Most cases name this file, some of them as the output too. Its bytes are compared once more
    // after the last case, so a refused repair or merge that had already begun writing would show.
    const Bytes before = ReadFile(records);
    // The same sound content under a name that begins with neither "records" nor "menus", for the
    // two checks after the loop.
    std::filesystem::copy_file(records, Path("backup.bin"));
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // With position 0, rfind returns 0 exactly when the output begins with the expected text,
        // and npos otherwise.
        EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << r.out;
        // The help rows give an empty text here, which is found in whatever stderr holds, so they
        // ask nothing of it.
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        if (c.status == 2) {
            EXPECT_LE(Lines(r.err).size(), 3u) << r.err;  // a short usage text
        }
    }
    // A name that does not tell the kind needs a flag.
    EXPECT_EQ(Run({"dump", Path("backup.bin")}).status, 2);
    // The flag settles the kind and the very file refused just before is accepted: the refusal was
    // about its name, not its content.
    EXPECT_EQ(Run({"dump", "--records", Path("backup.bin")}).status, 0);
    EXPECT_EQ(ReadFile(records), before);
}

// Every command the short usage lists shows one usage line everywhere, in
// each language: first in its --help, after its usage errors, and as its
// line in the main --help; only the words around it are translated.
TEST_F(Tool, EveryCommandShowsTheSameUsageEverywhere) {
    // An unknown command makes the tool print its short usage, whose braces list the command names
    // with bars between them. Taking the names from there means a newly listed command is tested
    // without a change here.
    const std::string listed = Run({"frobnicate"}).err;
    const size_t open = listed.find("{"), close = listed.find("}");
    // A missing opening brace fails here as well: open is then npos, the largest size_t, which is
    // not less than close.
    ASSERT_LT(open, close) << listed;
    std::vector<std::string> names;
    std::istringstream list(listed.substr(open + 1, close - open - 1));
    for (std::string name; std::getline(list, name, '|');) names.push_back(name);
    // Guards the list itself. Were it cut short, the loops below would check fewer commands and
    // still succeed.
    for (const char* known :
         {"dump", "csv", "stats", "check", "repair", "course", "merge", "daily", "calendar", "pitchtest"})
        EXPECT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;

    // The words before the command name differ by language; what follows them must not.
    const struct {
        std::vector<std::string> vars;
        const char* usage;
    } locales[] = {{{"LANG=C"}, "usage: sorvenna-data "}, {{"LANG=ja_JP.UTF-8"}, "使い方: sorvenna-data "}};
    std::map<std::string, std::string> english;  // per command: its usage line without the words around it
    for (const auto& l : locales) {
        // The main help is fetched once per language and searched for the line of each command.
        const std::string main = Run({"--help"}, l.vars).out;
        for (const std::string& name : names) {
            SCOPED_TRACE(l.vars[0] + " " + name);
            const std::string help = Run({name, "--help"}, l.vars).out;
            // The first line with its line feed. If there is no line feed, npos + 1 wraps to 0,
            // usage is empty and the assertion that follows fails.
            const std::string usage = help.substr(0, help.find('\n') + 1);
            ASSERT_EQ(usage.rfind(l.usage + name + " ", 0), 0u) << help;
            EXPECT_GT(help.size(), usage.size()) << "describes the command";
            // Cuts the language's opening words and the line feed: "usage: sorvenna-data dump
            // FILE\n" would leave "dump FILE". strlen and size both count bytes, so the Japanese
            // opening is cut at the right place too.
            const std::string synopsis = usage.substr(std::strlen(l.usage), usage.size() - std::strlen(l.usage) - 1);
            // In the main help a command's line starts with two blanks after a line feed;
            // searching for both keeps a mention of the command in running text from matching.
            const size_t line = main.find("\n  " + synopsis);
            ASSERT_NE(line, std::string::npos) << main;
            // The 3 skips the line feed and the two blanks, so this is the character right after
            // the synopsis. It must be a blank or a line end, or the synopsis would merely be the
            // beginning of a longer one.
            EXPECT_TRUE(std::string(" \n").find(main[line + 3 + synopsis.size()]) != std::string::npos) << main;
            // A command that runs without arguments is refused with too many.
            const Result refused =
                Run(name == "conflicts" ? std::vector<std::string>{name, "a", "b"} : std::vector<std::string>{name},
                    l.vars);
            EXPECT_EQ(refused.status, 2);
            // usage includes its line feed, so the usage line has to be the very last thing on
            // stderr, in the same language as the help.
            EXPECT_TRUE(refused.err.ends_with(usage)) << refused.err;
            // The first pass, under LANG=C, fills the map and the Japanese pass compares with it.
            if (english.count(name))
                EXPECT_EQ(synopsis, english[name]);
            else
                english[name] = synopsis;
        }
    }
}

// Each file made here is wrong in a single place: the count, the run data, the end of the
// compressed stream, or what follows the content. The tool has to name the place, and its exit
// status has to agree with whether the model loads the file.
TEST_F(Tool, CheckSoundAndDamagedFiles) {
    // One element per run in the layout the file uses, the date followed by the record, so files
    // can be put together with chosen parts missing.
    const std::vector<Bytes> entries = [&] {
        std::vector<Bytes> e;
        for (int32_t i = 0; i < tricky.Count(); ++i)
            e.push_back(Builder().F64(tricky.Dates(i)).Add(StreamForm(tricky.Records(i))).b);
        return e;
    }();
    // The announced count and the number of runs really present are given separately: parts(8, 2)
    // promises eight runs and supplies two.
    auto parts = [&](int32_t count, size_t upTo) {
        std::vector<Bytes> p{Builder().I32(count).b};
        for (size_t i = 0; i < upTo; ++i) p.push_back(entries[i]);
        return p;
    };
    // Two whole runs and then data that does not decompress, so the reading stops within run 3 and
    // two runs count as readable.
    WriteFile(Path("records-garbage.dat"), Deflate(parts(8, 2), Ending::Garbage));
    // INT32_MAX is above the limit of 1000000 that the message names, so the count itself is the
    // reason given, not the runs missing after it.
    WriteFile(Path("records-huge.dat"), Deflate(parts(INT32_MAX, 2)));
    // All eight runs are there, but the compressed stream is not brought to its end. The runs can
    // be read and the file still counts as damaged.
    WriteFile(Path("records-open.dat"), Deflate(parts(8, 8), Ending::Open));
    const Bytes sound = ReadFile(Path("records.dat"));
    // One byte after a complete zlib stream does no harm to the content; check mentions it in a
    // note and still ends with 0.
    Bytes tail = sound;
    tail.push_back('x');
    WriteFile(Path("records-tail.dat"), tail);
    // A zlib stream ends with the Adler-32 checksum of its content. Flipping one bit of the last
    // byte leaves the eight runs decodable and makes the checksum disagree.
    Bytes adler = sound;
    adler.back() ^= 0x01;
    WriteFile(Path("records-adler.dat"), adler);
    // These 100 bytes go inside the compressed stream, after the last run, unlike the 'x' above,
    // which follows the stream itself.
    Bytes raw = Inflate(sound).raw;
    raw.insert(raw.end(), 100, 0xEE);
    WriteFile(Path("records-extra.dat"), Deflate({raw}));
    // Added to the 100 bytes already there: 1048577 + 100 = 1048677 bytes after the last run. That
    // is more than the 1 MiB named in the message, so what was a note for records-extra.dat
    // becomes a failure.
    raw.insert(raw.end(), (1 << 20) + 1, 0);
    WriteFile(Path("records-longtail.dat"), Deflate({raw}));
    // The same negative count under both names, because the two kinds treat it differently: a
    // menus file loads as empty with a note, a records file is refused.
    WriteFile(Path("menus-negative.dat"), Deflate({Builder().I32(-3).b}));
    WriteFile(Path("records-negative.dat"), Deflate({Builder().I32(-3).b}));
    struct Case {
        const char* file;
        int status;
        std::vector<std::string> has;  // in stdout or stderr
    };
    const std::vector<Case> cases = {
        {"records.dat", 0, {": 8 runs, ok\n"}},
        {"menus.dat", 0, {": 5 menus, ok\n"}},
        {"records-garbage.dat",
         1,
         {"run 3 of 8 cannot be read", "compressed data is damaged", "at byte ", "starts at byte ",
          "the 2 runs before it can be read"}},
        {"records-huge.dat", 1, {"the count of runs is too large", "1000000"}},
        {"records-negative.dat", 1, {"the count of runs is negative (-3)"}},
        {"menus-negative.dat", 0, {": 0 menus, ok\n", "note: the count of menus is negative (-3)"}},
        {"records-open.dat", 1, {"8 runs can be read, but the data after them", "the data ends early"}},
        {"records-adler.dat", 1, {"8 runs can be read, but the data after them", "compressed data is damaged"}},
        {"records-longtail.dat", 1, {"8 runs can be read, but the data after them", "it is too large", "1 MiB"}},
        {"records-extra.dat", 0, {": 8 runs, ok\n", "note: 100 bytes of uncompressed data follow the last run"}},
        {"records-tail.dat", 0, {": 8 runs, ok\n", "note: 1 bytes follow the zlib stream"}},
        {"missing-records.dat", 1, {"cannot be read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Result r = Run({"check", Path(c.file)});
        EXPECT_EQ(r.status, c.status);
        // Verdicts and reasons may come on either stream, so the fragments are looked for in both
        // together.
        const std::string all = r.out + r.err;
        for (const std::string& h : c.has) EXPECT_NE(all.find(h), std::string::npos) << all;
        if (c.status == 0) {
            // For a file that passes, the path and has[0] are the whole of stdout. A note listed
            // in has[1] can then be found only on stderr.
            EXPECT_EQ(r.out, Path(c.file) + c.has[0]);
        }
        // The program's load comes to the same verdict.
        bool loads = true;
        // Loads the same file in this process; an exception derived from std::exception counts as
        // a refusal, whatever its message.
        try {
            // The kind follows from the start of the name, as the files above are named for it.
            if (std::string(c.file).rfind("menus", 0) == 0) {
                TMenuManager().LoadFromFile(Path(c.file));
            } else {
                TRecordManager().LoadFromFile(Path(c.file));
            }
        } catch (const std::exception&) {
            loads = false;
        }
        // Status 0 must mean that the load succeeds and status 1 that it throws; a disagreement
        // either way fails.
        EXPECT_EQ(loads, c.status == 0);
    }
}

// Repair writes the runs before the first damage to a new file. The kept ones must be identical to
// the originals, and the input must stay as it was.
TEST_F(Tool, RepairKeepsWhatCanBeRead) {
    // The count says 8, but only three runs follow it, and the third is cut in half below.
    std::vector<Bytes> parts{Builder().I32(8).b};
    for (int32_t i = 0; i < 3; ++i)
        parts.push_back(Builder().F64(tricky.Dates(i)).Add(StreamForm(tricky.Records(i))).b);
    std::vector<size_t> cuts;
    // cuts receives the position in the compressed data where each part ends. Part 0 is the count,
    // so run 3 is part 3 and lies between cuts[2] and cuts[3].
    Bytes damaged = Deflate(parts, Ending::Open, &cuts);
    // Ends the file halfway through that stretch: with ends at 200 and 300 it would be cut at 250.
    // Two runs remain whole, which gives the 2 kept and, out of 8 announced, the 6 lost.
    damaged.resize(cuts[2] + (cuts[3] - cuts[2]) / 2);  // inside the third run
    WriteFile(Path("records-cut.dat"), damaged);
    struct Case {
        const char* in;
        int status;
        const char* says;
        int32_t kept;  // runs in OUT, -1: no OUT
    };
    const std::vector<Case> cases = {
        {"records-cut.dat", 0, "2 runs kept, 6 lost (8 announced)", 2},
        {"records.dat", 0, "8 runs kept, 0 lost (8 announced)", 8},
        {"missing-records.dat", 1, "cannot be read", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string out = Path("records-repaired.dat");
        // Clears the output of the case before; otherwise an old file could be mistaken for one
        // that a failed repair had written.
        std::filesystem::remove(out);
        const bool exists = std::filesystem::exists(Path(c.in));
        // The missing input has no bytes to remember, and the comparison further down is skipped
        // for it.
        const Bytes before = exists ? ReadFile(Path(c.in)) : Bytes{};
        const Result r = Run({"repair", Path(c.in), out});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
        if (exists) {
            EXPECT_EQ(ReadFile(Path(c.in)), before);  // IN untouched
        }
        if (c.kept < 0) {
            // A repair that cannot read its input must not leave an output file, not even an empty
            // one.
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        TRecordManager repaired;
        repaired.LoadFromFile(out);
        ASSERT_EQ(repaired.Count(), c.kept);
        for (int32_t i = 0; i < c.kept; ++i) {
            // The kept runs are the leading ones, so index i means the same run in both stores.
            EXPECT_EQ(StreamForm(repaired.Records(i)), StreamForm(tricky.Records(i)));
            // Bit patterns rather than values: the sample dates include NaN, which is not equal to
            // itself, and -0, which would compare equal to 0.
            EXPECT_EQ(BitsOf(repaired.Dates(i)), BitsOf(tricky.Dates(i)));
        }
        // The new file announces the number of runs it really holds, so check has nothing to
        // object to.
        EXPECT_EQ(Run({"check", out}).status, 0);
    }
}

// The columns of the table are the right answers and the rows the answers given. The figure beside
// a row tells how often that answer was right when given; the figure over a column tells how often
// that chord was recognised.
TEST_F(Tool, StatsPrintsTheTableAndTheAccuracyLines) {
    const std::string examples = Path("records-examples.dat");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // Run 1: A was given three times, twice rightly, so row A shows 67% with 2 and 1; column A is
    // 2 of 2, column B 0 of 1. B was never given, and 0 of 0 prints as a dash. Run 2: four times
    // chord A, three right, so column A is 75%, row A 3 of 3 and row B 0 of 1.
    const std::vector<Case> cases = {
        {{"stats", examples, "--runs", "1"},
         0,
         "menu: AB, \"two\"\n"
         "runs: 1\n"
         "\n"
         "回＼正  的中率     A   B\n"
         "総合             67%   —\n"
         "正答率          100%  0%\n"
         "A          67%     2   1\n"
         "B            —     0   0\n"
         "\n"
         "全体の正答率: 66.67%\n"
         "Aの正答率: 100.00%\n"
         "Bの正答率: 0.00%\n"},
        {{"stats", examples, "--runs=2"},
         0,
         "menu: Y\n"
         "runs: 2\n"
         "\n"
         "回＼正  的中率    A  B\n"
         "総合            75%  —\n"
         "正答率          75%  —\n"
         "A         100%    3  0\n"
         "B           0%    1  0\n"
         "\n"
         "全体の正答率: 75.00%\n"
         "Aの正答率: 75.00%\n"
         "Bの正答率: —\n"},
        {{"stats", examples, "--runs", "1,2"}, 1, "複数のメニューが混在\n"},
        {{"stats", examples}, 0, ""},  // the newest run's menu: run 2 alone, as above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // An empty text stands for the output of the second case. Run 2 is taken as the newest
        // because it is stored last, although its date lies in 1899 and that of run 1 in 2013.
        EXPECT_EQ(r.out, c.out.empty() ? cases[1].out : c.out);
    }
    // Without --runs: every run of the newest run's menu (runs 1, 2, 3, 5, 6),
    // with the accuracy lines exactly as the results page makes them.
    const Result r = Run({"stats", Path("records-history.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The model counts from 0, here with the newest first: 5, 4, 2, 1, 0 are the tool's runs 6, 5,
    // 3, 2, 1. Index 3, the run of the other menu, has to stay out, since mixed menus give no
    // table.
    const ScoreTableResult table = ScoreTableFor(history, {5, 4, 2, 1, 0});
    ASSERT_EQ(table.outcome, ScoreTableResult::Outcome::Table);
    const std::vector<std::string> expected = AccuracyLines(*table.menu, table.table);
    const std::vector<std::string> lines = Lines(r.out);
    // The 3 stands for the menu line, the runs line and the blank line after them. Asserted so
    // that the indexing and the iterator arithmetic below stay within the list.
    ASSERT_GE(lines.size(), expected.size() + 3);
    EXPECT_EQ(lines[1], "runs: 1, 2, 3, 5, 6");
    // Compares the tail of the output with the expected lines. The cast makes the count signed, as
    // iterator differences are.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
              expected);
    // One line for the whole and one for each of the default menu's six answers.
    EXPECT_EQ(expected.size(), 7u);

    // A records file that is sound but holds no run: there is no newest run to take a menu from,
    // so stats ends with 1 and says so.
    TRecordManager empty;
    empty.SaveToFile(Path("records-empty.dat"));
    const Result none = Run({"stats", Path("records-empty.dat")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no runs"), std::string::npos);
}

// Each run of a merged file, as the file stores it (date and record).
std::vector<Bytes> Entries(const std::string& path) {
    TRecordManager store;
    store.LoadFromFile(path);
    std::vector<Bytes> entries;
    // One element per run in file order, so comparing two results checks the order, the dates to
    // the bit and the answers at once.
    for (int32_t i = 0; i < store.Count(); ++i)
        entries.push_back(Builder().F64(store.Dates(i)).Add(StreamForm(store.Records(i))).b);
    return entries;
}

// Merging two files must give the runs in date order, leave out those of B that A already holds,
// and touch neither input.
TEST_F(Tool, MergeJoinsTwoHistoriesInDateOrder) {
    // history's runs are one a day; h(i) is run i as its file stores it.
    auto h = [&](int32_t i) { return Builder().F64(history.Dates(i)).Add(StreamForm(history.Records(i))).b; };
    // Writes the given runs in the given order and returns the full path, ready to be used as an
    // argument.
    auto save = [&](const std::string& name, const std::vector<std::pair<const TTestRecord*, double>>& runs) {
        TRecordManager m;
        for (const auto& [rec, date] : runs) m.AddRecord(*rec, date);
        m.SaveToFile(Path(name));
        return Path(name);
    };
    // The pointers refer into the fixture's history, which has to stay unchanged as long as the
    // cases are in use.
    auto runsOf = [&](std::vector<int32_t> idx) {
        std::vector<std::pair<const TTestRecord*, double>> runs;
        for (int32_t i : idx) runs.push_back({&history.Records(i), history.Dates(i)});
        return runs;
    };
    // Same date, other answers; and the same record on another date.
    auto changed = history.Records(0).Clone();
    // Question 29 is the last of the 30. Adding 1 modulo 6 gives a different but valid answer
    // index: 2 becomes 3, and 5 becomes 0.
    changed->SetAnswers(29, (changed->GetAnswers(29) + 1) % 6);  // the last answer only
    const Bytes changedEntry = Builder().F64(history.Dates(0)).Add(StreamForm(*changed)).b;
    // In says, a single A or B after a blank stands for the path of that input; the loop below
    // puts the real path in.
    struct Case {
        const char* what;
        std::vector<std::pair<const TTestRecord*, double>> a, b;
        std::vector<Bytes> merged;
        std::string says;
    };
    // A run of B is left out when A holds one with the same date and the same content; either
    // alone is not enough. In the first case B's runs 2 and 3 are in A, so 4 from A and 2 from B
    // make 6, with 2 left out. Runs of the same date keep A's before B's.
    const std::vector<Case> cases = {
        {"overlap",
         runsOf({0, 1, 2, 3}),
         runsOf({2, 3, 4, 5}),
         {h(0), h(1), h(2), h(3), h(4), h(5)},
         "6 runs written: 4 from A, 2 from B, 2 of B already in A left out"},
        {"disjoint, interleaved",
         runsOf({0, 2, 4}),
         runsOf({1, 3, 5}),
         {h(0), h(1), h(2), h(3), h(4), h(5)},
         "6 runs written: 3 from A, 3 from B, 0 of B"},
        {"B older", runsOf({4, 5}), runsOf({0, 1}), {h(0), h(1), h(4), h(5)}, "4 runs written: 2 from A, 2 from B"},
        {"a file with itself",
         runsOf({0, 1, 2}),
         runsOf({0, 1, 2}),
         {h(0), h(1), h(2)},
         "3 runs written: 3 from A, 0 from B, 3 of B already in A left out"},
        {"twice in A, once in B: nothing within a side is dropped",
         runsOf({1, 1}),
         runsOf({1}),
         {h(1), h(1)},
         "2 runs written: 2 from A, 0 from B, 1 of B"},
        {"same date, other content: both, A's first",
         runsOf({0}),
         {{changed.get(), history.Dates(0)}},
         {h(0), changedEntry},
         "2 runs written: 1 from A, 1 from B, 0 of B"},
        {"same run, another date: both",
         runsOf({0}),
         {{&history.Records(0), history.Dates(0) + 0.5}},
         {h(0), Builder().F64(history.Dates(0) + 0.5).Add(StreamForm(history.Records(0))).b},
         "2 runs written: 1 from A, 1 from B, 0 of B"},
        {"empty B", runsOf({0, 1}), {}, {h(0), h(1)}, "2 runs written: 2 from A, 0 from B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string a = save("records-a.dat", c.a), b = save("records-b.dat", c.b);
        const Bytes beforeA = ReadFile(a), beforeB = ReadFile(b);
        const std::string out = Path("records-merged.dat");
        const Result r = Run({"merge", a, b, out});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string says = c.says;
        // p is where the blank was found, so p + 1 is the letter to replace. A letter may occur
        // more than once, as in "from B, 2 of B", hence the search is repeated until none is left.
        for (const auto& [name, path] : {std::pair{" A", a}, std::pair{" B", b}})
            for (size_t p; (p = says.find(name)) != std::string::npos;) says.replace(p + 1, 1, path);
        EXPECT_NE(r.out.find(out + ": " + says), std::string::npos) << r.out;
        // Compares the written runs as bytes, so a run in the wrong place fails just as a changed
        // one does.
        EXPECT_EQ(Entries(out), c.merged);
        EXPECT_EQ(ReadFile(a), beforeA);
        EXPECT_EQ(ReadFile(b), beforeB);
        EXPECT_EQ(Run({"check", out}).status, 0);
    }
    // Dates that are not numbers keep their place in their file.
    const Result r = Run({"merge", Path("records.dat"), Path("records.dat"), Path("records-twice.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Entries(Path("records-twice.dat")), Entries(Path("records.dat")));
}

// Merge has no partial result: if either input cannot be read in full, the output path keeps
// whatever it held.
TEST_F(Tool, MergeRefusesADamagedInputAndWritesNothing) {
    // Built like the damaged file of the repair test: eight runs announced, two whole, the third
    // broken off.
    std::vector<Bytes> parts{Builder().I32(8).b};
    for (int32_t i = 0; i < 3; ++i)
        parts.push_back(Builder().F64(tricky.Dates(i)).Add(StreamForm(tricky.Records(i))).b);
    std::vector<size_t> cuts;
    Bytes damaged = Deflate(parts, Ending::Open, &cuts);
    damaged.resize(cuts[2] + (cuts[3] - cuts[2]) / 2);  // inside the third run
    WriteFile(Path("records-cut.dat"), damaged);
    const std::string good = Path("records-history.dat"), cut = Path("records-cut.dat");
    const std::string out = Path("records-out.dat");
    // An output file that already exists, with known bytes, shows whether a failed merge replaced
    // or emptied it.
    WriteFile(out, {'o', 'l', 'd'});
    // The damaged file once as B and once as A, so that the check does not depend on which input
    // is read first, and then a file that does not exist.
    for (const auto& [a, b] : {std::pair{good, cut}, std::pair{cut, good}, std::pair{good, Path("records-none.dat")}}) {
        SCOPED_TRACE(a + " + " + b);
        const Result r = Run({"merge", a, b, out});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // A damaged file is reported with the run where reading stopped, a missing one as
        // unreadable. Both times the message starts from the path of the input at fault.
        if (b == cut || a == cut) {
            EXPECT_NE(r.err.find(cut + ": run 3 of 8 cannot be read"), std::string::npos) << r.err;
        } else {
            EXPECT_NE(r.err.find("records-none.dat: cannot be read"), std::string::npos) << r.err;
        }
        // The message also says that the output was not written, so the user knows the old file is
        // still the old one.
        EXPECT_NE(r.err.find(out + " not written"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFile(out), (Bytes{'o', 'l', 'd'}));
    }
    // Being found damaged must not alter the input either; repair is a separate command with its
    // own output.
    EXPECT_EQ(ReadFile(cut), damaged);
}

// Menus have no date to sort by, so A's come first in their own order, followed by those of B that
// A lacks, in B's order.
TEST_F(Tool, MergeMenusKeepsAsOrderThenBsNewOnes) {
    std::vector<std::unique_ptr<TTrainingMenu>> menus = TrickyMenus();  // five different menus
    auto save = [&](const std::string& name, std::vector<int> which) {
        TMenuManager m;
        // Add takes ownership of what it is given and one menu is wanted several times, so a clone
        // goes in and the originals stay available for the comparison.
        for (int i : which) m.Add(menus[i]->Clone());
        m.SaveToFile(Path(name));
        return Path(name);
    };
    // The duplicate 1 within A is kept. Of B's six, the menus 1, 0, 1 and 1 are in A and are left
    // out, while 4 and 2 are new: 4 from A and 2 from B make 6, with 4 of B left out.
    const std::string a = save("menus-a.dat", {3, 0, 1, 1}), b = save("menus-b.dat", {4, 1, 0, 1, 1, 2});
    const Result r = Run({"merge", a, b, Path("menus-merged.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(": 6 menus written: 4 from " + a + ", 2 from " + b + ", 4 of " + b), std::string::npos)
        << r.out;
    TMenuManager merged;
    merged.LoadFromFile(Path("menus-merged.dat"));
    // Indexes into menus in the order the merged file should have. The last one is not compared
    // with IsEqual, because its title is changed by the merge.
    const int expected[] = {3, 0, 1, 1, 4, 2};
    ASSERT_EQ(merged.Count(), 6);
    // Stops before the sixth menu, which is checked apart from its mark below.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(merged.Menus(i).IsEqual(*menus[expected[i]])) << i;
    // B's menu 2 has A's menu 3's (empty) title: kept under a marked one.
    EXPECT_TRUE(SameMenuApartFromMark(merged.Menus(5), *menus[2]));
    // Titles are held in code page 932 and converted for the comparison. The original title is
    // empty, so the mark is all there is.
    EXPECT_EQ(Cp932ToUtf8(merged.Menus(5).Text()), "（別のコンピューター）");
    // --menus for files whose names do not tell.
    std::filesystem::copy_file(a, Path("one.bin"));
    std::filesystem::copy_file(b, Path("two.bin"));
    EXPECT_EQ(Run({"merge", "--menus", Path("one.bin"), Path("two.bin"), Path("three.bin")}).status, 0);
    // With --menus the neutral names give the same bytes as the first merge: the flag only
    // replaces what the names would have told.
    EXPECT_EQ(ReadFile(Path("three.bin")), ReadFile(Path("menus-merged.dat")));
}

// One row for each day with runs of the newest run's menu. A day on which another menu was
// practised gets no row, even when both menus have the same title.
TEST_F(Tool, DailyPrintsTheChartsFiguresAsCsv) {
    // Menu "AB" (answers A and B): two runs on 2013-02-03 (one just before
    // midnight), one on 2013-02-05; a run of another menu on 2013-02-04.
    TTrainingMenu ab, other;
    ab.SetText("AB");
    ab.SetLen(2);
    ab.AddChord({60}, "A");
    // The comma in this answer's name makes the three headings formed from it need quotes.
    ab.AddChord({62}, "B, b");
    // The same title as ab but a single chord, so the two can be told apart only by their content.
    other.SetText("AB");
    other.SetLen(2);
    other.AddChord({60}, "A");
    TRecordManager runs;
    // Chord A right, then chord B answered with A: two questions, one right.
    runs.AddRecord(AnsweredRun(ab, {{0, 0}, {1, 0}}), EncodeDateTime({2013, 2, 3, 9, 0, 0, 0}));
    // The second question is unanswered (-1) and must not count, which leaves one answer, a right
    // one. The time is the last second of the day, so the run still belongs to 3 February.
    runs.AddRecord(AnsweredRun(ab, {{0, 0}, {0, -1}}), EncodeDateTime({2013, 2, 3, 23, 59, 59, 0}));
    runs.AddRecord(AnsweredRun(other, {{0, 0}, {0, 0}}), EncodeDateTime({2013, 2, 4, 12, 0, 0, 0}));
    // One second past midnight starts a new day. This is also the run stored last, and its menu
    // decides what is counted.
    runs.AddRecord(AnsweredRun(ab, {{1, 1}, {1, 1}}), EncodeDateTime({2013, 2, 5, 0, 0, 1, 0}));
    runs.SaveToFile(Path("records-daily.dat"));
    const Result r = Run({"daily", Path("records-daily.dat")});
    EXPECT_EQ(r.status, 0) << r.err;
    // 3 February has 2 + 1 = 3 answers with 1 + 1 = 2 right, hence 66.67; A was asked twice and B
    // once. On 5 February A was not asked, so its accuracy is left empty rather than shown as 0.
    EXPECT_EQ(r.out,
              "date,answers,right,accuracy,A:asked,A:right,A:accuracy,\"B, b:asked\",\"B, b:right\",\"B, "
              "b:accuracy\"\r\n"
              "2013-02-03,3,2,66.67,2,2,100.00,1,0,0.00\r\n"
              "2013-02-05,2,2,100.00,0,0,,2,2,100.00\r\n");

    // Ranges end today.
    TRecordManager recent;
    // Ranges are counted back from the current day, so these runs need dates relative to now
    // instead of fixed ones.
    const TDateTime now = NowLocal();
    // Ages chosen to fall between the limits: 1 day lies within 7, 10 days only within 30, and 40
    // days within neither.
    for (int daysAgo : {40, 10, 1}) recent.AddRecord(AnsweredRun(ab, {{0, 0}, {1, 0}}), now - daysAgo);
    recent.SaveToFile(Path("records-recent.dat"));
    for (const auto& [range, rows] : {std::pair{"7", 1}, std::pair{"30", 2}, std::pair{"all", 3}}) {
        const Result d = Run({"daily", Path("records-recent.dat"), "--range", range});
        EXPECT_EQ(d.status, 0) << d.err;
        // One line more than the rows, for the headings.
        EXPECT_EQ(Lines(d.out).size(), static_cast<size_t>(rows) + 1) << range << "\n" << d.out;
    }
    // Both spellings of the option, before and after the file name, must give the same output.
    EXPECT_EQ(Run({"daily", "--range=7", Path("records-recent.dat")}).out,
              Run({"daily", Path("records-recent.dat"), "--range", "7"}).out);
}

// Unlike daily, this counts the runs of all menus and gives a row of zeros to a day without
// practice between the first and the last.
TEST_F(Tool, CalendarCountsEveryRunPerDay) {
    // Runs of two menus across February's end, the 28th without runs, one
    // question left unanswered, and a run whose date is damaged.
    TTrainingMenu ab, other;
    ab.SetText("AB");
    ab.SetLen(2);
    ab.AddChord({60}, "A");
    ab.AddChord({62}, "B");
    other.SetText("other");
    other.SetLen(3);
    other.AddChord({60}, "A");
    TRecordManager runs;
    runs.AddRecord(AnsweredRun(ab, {{0, 0}, {1, 0}}), EncodeDateTime({2013, 2, 27, 9, 0, 0, 0}));
    // Another menu on the same day. Its unanswered question counts here, since the column tells
    // the questions, not the answers: 2 + 3 = 5 for the day.
    runs.AddRecord(AnsweredRun(other, {{0, 0}, {0, -1}, {0, 0}}), EncodeDateTime({2013, 2, 27, 23, 59, 59, 0}));
    // A date that is not a number belongs to no day. The run appears in no row and does not
    // stretch the calendar.
    runs.AddRecord(AnsweredRun(ab, {{1, 1}, {1, 1}}), std::nan(""));
    runs.AddRecord(AnsweredRun(ab, {{1, 1}, {1, 1}}), EncodeDateTime({2013, 3, 1, 0, 0, 1, 0}));
    runs.SaveToFile(Path("records-calendar.dat"));
    const Result r = Run({"calendar", Path("records-calendar.dat")});
    EXPECT_EQ(r.status, 0) << r.err;
    // 2013 is not a leap year, so the 28th is the one day between the two dates with runs, and 1
    // March follows it directly.
    EXPECT_EQ(r.out,
              "date,runs,questions\r\n"
              "2013-02-27,2,5\r\n"
              "2013-02-28,0,0\r\n"
              "2013-03-01,1,2\r\n");
    // The run left out for its date is passed over in silence.
    EXPECT_EQ(r.err, "");

    TRecordManager none;
    none.SaveToFile(Path("records-none.dat"));
    // A file without runs and a file that does not exist are told apart by the message, but both
    // end with 1 and print no headings.
    for (const std::string& file : {Path("records-none.dat"), Path("records-missing.dat")}) {
        SCOPED_TRACE(file);
        const Result failed = Run({"calendar", file});
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.out, "");
        // The message has to begin with the path, so that it is clear which file is meant.
        EXPECT_EQ(failed.err.rfind(file + ": ", 0), 0u) << failed.err;
    }
}

// Rows end in CR LF. A field with a comma, a quote or a line break is quoted, with its quotes
// doubled, and the title's own line break stays inside the quotes.
TEST_F(Tool, CsvHasOneRowPerQuestion) {
    const Result r = Run({"csv", Path("records-examples.dat")});
    EXPECT_EQ(r.status, 0) << r.err;
    // Notes are separated by blanks within one field, as in "60 64". The last column is 1 where
    // the given answer equals the correct one and 0 otherwise, as in the third row, with B correct
    // and A given.
    EXPECT_EQ(r.out,
              "run,date,menu,question,notes,correct_answer,given_answer,correct\r\n"
              "1,2013-02-03T21:05:17.250,\"AB, \"\"two\"\"\r\nline 2\",1,60,A,A,1\r\n"
              "1,2013-02-03T21:05:17.250,\"AB, \"\"two\"\"\r\nline 2\",2,60,A,A,1\r\n"
              "1,2013-02-03T21:05:17.250,\"AB, \"\"two\"\"\r\nline 2\",3,62,B,A,0\r\n"
              "2,1899-12-31T12:00:00.000,Y,1,60 64,A,A,1\r\n"
              "2,1899-12-31T12:00:00.000,Y,2,60 64,A,A,1\r\n"
              "2,1899-12-31T12:00:00.000,Y,3,60 64,A,A,1\r\n"
              "2,1899-12-31T12:00:00.000,Y,4,60 64,A,B,0\r\n");
    // Every question of every run, whatever the menus hold.
    const Result all = Run({"csv", Path("records.dat")});
    EXPECT_EQ(all.status, 0);
    // The number of rows expected, added up from the runs in memory.
    int32_t questions = 0;
    for (int32_t i = 0; i < tricky.Count(); ++i) questions += tricky.Records(i).NumRecords();
    size_t rows = 0;
    // Counts the CR LF pairs, stepping over both characters of each one found.
    for (size_t p = 0; (p = all.out.find("\r\n", p)) != std::string::npos; p += 2) ++rows;
    // A title of two lines puts a CR LF into each row of its run, which would be counted as a row
    // end. Those are known by the title's second line following directly, and are taken off again.
    size_t embedded = 0;  // line breaks inside the quoted multi-line title
    for (size_t p = 0; (p = all.out.find("\r\n二行目", p)) != std::string::npos; ++p) ++embedded;
    // The 1 is the heading row.
    EXPECT_EQ(rows - embedded, static_cast<size_t>(questions) + 1);
}

TEST_F(Tool, DumpWritesJson) {
    const Result records = Run({"dump", Path("records-examples.dat")});
    EXPECT_EQ(records.status, 0) << records.err;
    // date_raw gives the stored number with 17 significant digits, enough to get the same double
    // back, while date shows it rounded to milliseconds. Chords and answers are indexes into the
    // run's own menu, so they start at 0.
    EXPECT_EQ(records.out,
              "[\n"
              "{\"date\":\"2013-02-03T21:05:17.250\",\"date_raw\":41308.878671874998,\"menu\":{\"title\":\"AB, "
              "\\\"two\\\"\\r\\nline 2\",\"len\":3,\"chords\":[{\"notes\":[60],\"name\":\"A\"},{\"notes\":[62],"
              "\"name\":\"B\"}]},\"questions\":[{\"chord\":0,\"answer\":0,\"correct_answer\":0},{\"chord\":0,"
              "\"answer\":0,\"correct_answer\":0},{\"chord\":1,\"answer\":0,\"correct_answer\":1}]},\n"
              "{\"date\":\"1899-12-31T12:00:00.000\",\"date_raw\":1.5,\"menu\":{\"title\":\"Y\",\"len\":4,\"chords\":["
              "{\"notes\":[60,64],\"name\":\"A\"},{\"notes\":[62],\"name\":\"B\"}]},\"questions\":[{\"chord\":0,"
              "\"answer\":0,\"correct_answer\":0},{\"chord\":0,\"answer\":0,\"correct_answer\":0},{\"chord\":0,"
              "\"answer\":0,\"correct_answer\":0},{\"chord\":0,\"answer\":1,\"correct_answer\":0}]}\n"
              "]\n");

    const Result menus = Run({"dump", Path("menus.dat")});
    EXPECT_EQ(menus.status, 0) << menus.err;
    const std::vector<std::string> lines = Lines(menus.out);
    // An opening bracket, five menus with one line each, and a closing bracket.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1],
              "{\"title\":\"でふぉると 6\",\"len\":30,\"chords\":[{\"notes\":[60,64,67],\"name\":\"ドミソ4\"},"
              "{\"notes\":[59,62,67],\"name\":\"シレソ3\"},{\"notes\":[60,65,69],\"name\":\"ドファラ4\"},"
              "{\"notes\":[57,60,65],\"name\":\"ラドファ3\"},{\"notes\":[62,67,71],\"name\":\"レソシ4\"},"
              "{\"notes\":[64,67,72],\"name\":\"ミソド4\"}]},");
    const std::vector<std::string> has = {
        "\"title\":\"一行目: ソの表\\r\\n二行目\\n\\nＡＢＣ ｱｲｳ\"",
        "{\"notes\":[],\"name\":\"休符\"}",
        "{\"notes\":[-12,-1,-2147483648,2147483647],\"name\":\"neg\"}",
        "\"name\":\"\\u0000\\u0001\"",
        "{\"title\":\"\",\"len\":-2,\"chords\":[]}",
    };
    for (const std::string& h : has) EXPECT_NE(menus.out.find(h), std::string::npos) << h;

    // This name hides the fixture's tricky for the rest of the test; from here on it is the tool's
    // output.
    const Result tricky = Run({"dump", Path("records.dat")});
    EXPECT_EQ(tricky.status, 0);
    EXPECT_NE(tricky.out.find("{\"date\":null,\"date_raw\":null,"), std::string::npos);  // the NaN date
    // The sign of a negative zero is kept in date_raw, although the date it stands for is the same
    // as for 0.
    EXPECT_NE(tricky.out.find("{\"date\":\"1899-12-30T00:00:00.000\",\"date_raw\":-0,"), std::string::npos);
    // In a negative date the whole part counts days back and the fraction still counts the time
    // forward: -1.25 is one day before 1899-12-30, at 0.25 of a day, which is 06:00.
    EXPECT_NE(tricky.out.find("{\"date\":\"1899-12-29T06:00:00.000\",\"date_raw\":-1.25,"), std::string::npos);

    WriteFile(Path("records-bad.dat"), {1, 2, 3});
    const Result bad = Run({"dump", Path("records-bad.dat")});
    EXPECT_EQ(bad.status, 1);
    // A file that fails at its count must not leave the beginning of a JSON list on stdout.
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("records-bad.dat: the count of runs cannot be read"), std::string::npos) << bad.err;
}

// For each course step the report shows the days since it was begun and each chord's recent
// accuracy. Going on takes both 95% for every chord and 14 days.
TEST_F(Tool, CoursePrintsTheGateOfEachStep) {
    const TDateTime now = NowLocal();
    const auto step2 = CourseStepMenu(2), step3 = CourseStepMenu(3);
    TRecordManager records;
    // Eight runs of 25 questions make 200.
    for (int run = 0; run < 8; ++run) {  // 100 of each chord, all right, begun 20 days ago
        std::vector<TAsked> asked;
        // The numbering runs on from one run to the next, so the two chords alternate throughout
        // and get 100 questions each. 25 is odd, so restarting at each run would give 104 and 96.
        // Asked and given are the same index, so all are right.
        for (int q = 0; q < 25; ++q) asked.push_back({(run * 25 + q) % 2, (run * 25 + q) % 2});
        // A thousandth of a day is 86.4 seconds, which keeps the eight runs in order and close to
        // the same moment 20 days ago.
        records.AddRecord(AnsweredRun(*step2, asked), now - 20 + run * 0.001);
    }
    std::vector<TAsked> asked;
    // q % 3 over 25 questions gives chord 0 nine times and chords 1 and 2 eight times each. The
    // answer is 0 throughout, hence 9 of 9, 0 of 8 and 0 of 8 in the report.
    for (int q = 0; q < 25; ++q) asked.push_back({q % 3, 0});
    records.AddRecord(AnsweredRun(*step3, asked), now - 3);
    // The newest run is of a menu outside the course; it must neither appear nor hide the steps.
    records.AddRecord(AnsweredRun(*CreateDefaultMenu(), std::vector<TAsked>(30, {0, 1})), now);
    records.SaveToFile(Path("records-course.dat"));
    TMenuManager menus;
    menus.Add(CreateDefaultMenu());
    // Step 4 has a menu but no run, so it can be known only from MENUS.
    for (int32_t step : {2, 3, 4}) menus.Add(CourseStepMenu(step));
    menus.SaveToFile(Path("menus-course.dat"));

    // Days are differences of local calendar days, not spans of 24 hours, so they are worked out
    // the same way here.
    const std::string days2 = std::to_string(LocalDay(NowLocal()) - LocalDay(now - 20));
    const std::string days3 = std::to_string(LocalDay(NowLocal()) - LocalDay(now - 3));
    const Result r = Run({"course", Path("records-course.dat"), Path("menus-course.dat")});
    EXPECT_EQ(r.status, 0) << r.err;
    // Step 2 passes with 100 of 100 for both chords and 20 days. Step 3 fails on both conditions,
    // with at most 9 questions per chord and 3 days. The three blocks are separated by blank
    // lines.
    EXPECT_EQ(r.out,
              "step 2: 和音コース 2（赤・黄）, 8 runs, passed\n"
              "  始めてから " +
                  days2 +
                  "日（14日以上で次へ）\n"
                  "  ドミソ4: 直近100問で100%（100/100）、これまで100問 ○\n"
                  "  ドファラ4: 直近100問で100%（100/100）、これまで100問 ○\n"
                  "  次の和音へ進めます。\n"
                  "\n"
                  "step 3: 和音コース 3（赤・黄・青）, 1 run\n"
                  "  始めてから " +
                  days3 +
                  "日（14日以上で次へ）\n"
                  "  ドミソ4: 直近9問で100%（9/9）、これまで9問\n"
                  "  ドファラ4: 直近8問で0%（0/8）、これまで8問\n"
                  "  シレソ3: 直近8問で0%（0/8）、これまで8問\n"
                  "  次の和音へ: どの和音も直近100問で95%以上、かつ14日以上で進めます。\n"
                  "\n"
                  "step 4: 和音コース 4（赤・黄・青・黒）, 0 runs, the newest step in MENUS\n"
                  "  この段階はまだ始めていません。\n");

    const Result none = Run({"course", Path("records-history.dat"), Path("menus.dat")});
    // Files without course steps are no error; the tool says so on stdout and ends with 0.
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "no course steps in RECORDS or MENUS\n");

    const Result one = Run({"course", Path("records-course.dat")});
    // The menus file is not optional for this command, so leaving it out is misuse and not a
    // failed reading.
    EXPECT_EQ(one.status, 2);
    EXPECT_NE(one.err.find("usage: sorvenna-data course"), std::string::npos);
    WriteFile(Path("menus-bad.dat"), {1, 2, 3});
    const Result bad = Run({"course", Path("records-course.dat"), Path("menus-bad.dat")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("menus-bad.dat: the count of menus cannot be read"), std::string::npos) << bad.err;
}

// The tool's data folder for as long as it lives.
class DataFolderSet {
public:
    // Changes the environment of this process; Run copies it for each child it starts afterwards,
    // so the object must be alive during those calls.
    explicit DataFolderSet(const std::string& folder) {
        // Copied into a string before setenv, because the pointer from getenv need not stay valid
        // once the variable is changed.
        if (const char* old = std::getenv("SORVENNA_DATA_DIR")) FOld = old;
        setenv("SORVENNA_DATA_DIR", folder.c_str(), 1);
    }
    // Puts the old value back, or removes the variable if there was none: an empty value and an
    // absent variable are not the same.
    ~DataFolderSet() {
        if (FOld)
            setenv("SORVENNA_DATA_DIR", FOld->c_str(), 1);
        else
            unsetenv("SORVENNA_DATA_DIR");
    }

private:
    // Empty means that the variable was not set before, not that it was set to an empty text.
    std::optional<std::string> FOld;
};

// --profile NAME before a command stands for that learner's own files, so the result must equal
// that of the same command with the files named.
TEST_F(Tool, ProfileReadsTheLearnersOwnFiles) {
    // The first learner's files are the data folder's own; たろう's are in a folder of his.
    const std::string data = Path("data");
    fs::create_directories(data);
    fs::copy_file(Path("records-examples.dat"), data + "/records.dat");
    TProfiles profiles(data);
    // Add creates the learner and returns the folder that belongs to them, where their files are
    // then put.
    const std::string taro = profiles.Add("たろう");
    // A learner without files, needed for the last check and for the refusal of a learner combined
    // with a file.
    profiles.Add("Hana");
    fs::copy_file(Path("records-history.dat"), taro + "/records.dat");
    fs::copy_file(Path("menus.dat"), taro + "/menus.dat");
    // Set for the remainder of the test. The runs that name their files are not affected, as they
    // use full paths.
    const DataFolderSet set(data);

    struct Case {
        std::vector<std::string> withProfile, withFiles;
    };
    const std::string taroRecords = taro + "/records.dat", taroMenus = taro + "/menus.dat";
    // check, dump and repair work on either kind of file, so they need --menus or --records to
    // know which of the learner's files is meant; course takes both files by itself.
    const std::vector<Case> same = {
        {{"--profile", "たろう", "stats"}, {"stats", taroRecords}},
        {{"--profile", "たろう", "stats", "--runs", "1,2"}, {"stats", taroRecords, "--runs", "1,2"}},
        {{"--profile", "たろう", "calendar"}, {"calendar", taroRecords}},
        {{"--profile", kFirstLearnerName, "csv"}, {"csv", data + "/records.dat"}},
        {{"--profile=たろう", "course"}, {"course", taroRecords, taroMenus}},
        {{"--profile", "たろう", "check", "--menus"}, {"check", taroMenus}},
        {{"--profile", "たろう", "dump", "--records"}, {"dump", taroRecords}},
        {{"--profile", "たろう", "repair", "--records", Path("out.dat")}, {"repair", taroRecords, Path("out.dat")}},
    };
    for (const Case& c : same) {
        SCOPED_TRACE(c.withFiles[0]);
        const Result a = Run(c.withProfile), b = Run(c.withFiles);
        EXPECT_EQ(a.status, 0) << a.err;
        // Equal output on both streams, which includes the paths that check prints: the learner's
        // file is shown under its real path.
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(a.err, b.err);
    }
    // Both repairs wrote to the same path, so this looks at the second one's file. The input is
    // sound, and repairing it gives back the same bytes.
    EXPECT_EQ(ReadFile(Path("out.dat")), ReadFile(taroRecords));

    struct Refused {
        std::vector<std::string> args;
        const char* errHas;
    };
    // Misuse of --profile: an unknown or missing name, no command after it, a learner and a file
    // together, a kind left open, a command it does not fit, and the option placed after a command
    // that wants it in front.
    const std::vector<Refused> refused = {
        {{"--profile", "じろう", "stats"}, "There is no learner “じろう”"},
        {{"--profile"}, "--profile needs a learner's name"},
        {{"--profile", "たろう"}, "no command"},
        {{"--profile", "Hana", "stats", taroRecords}, "usage: sorvenna-data stats"},
        {{"--profile", "たろう", "check"}, "check --profile needs --menus or --records"},
        {{"--profile", "たろう", "merge", taroRecords, taroRecords, Path("out2.dat")},
         "--profile does not apply to merge"},
        {{"stats", "--profile", "たろう"}, "unknown option: --profile"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.args.back());
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }

    // A learner without files yet: their records are missing, not someone else's.
    const Result empty = Run({"--profile", "hana", "stats"});
    // Asked for in small letters, the learner is still found as Hana. The path in the message
    // proves that her folder was looked in and not the data folder, whose records.dat exists.
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find(profiles.FolderOf("Hana") + "/records.dat"), std::string::npos) << empty.err;
}

// Synchronising programs leave a second copy beside a file changed in two places. The command
// finds such copies by their names, says what merging would bring, and writes nothing.
TEST_F(Tool, ConflictsListsTheCopiesAndWhatTheyWouldAddChangingNothing) {
    namespace fs = std::filesystem;
    const std::string data = Path("data");
    fs::create_directories(data);
    TProfiles profiles(data);
    const std::string taro = profiles.Add("たろう");
    // Writes the chosen runs of history with their own dates, so that equal indexes are equal runs
    // in whichever file they stand.
    auto runs = [&](const std::string& path, std::vector<int32_t> which) {
        TRecordManager m;
        for (int32_t i : which) m.AddRecord(history.Records(i), history.Dates(i));
        m.SaveToFile(path);
    };
    runs(data + "/records.dat", {0, 1, 2});
    runs(data + "/records.sync-conflict-20261217-101010-ABCDEFG.dat", {1, 2, 3, 4});
    // Made outside the data folder, as it is just the source for the cut copy below and must not
    // be listed.
    runs(Path("whole.dat"), {3, 4, 5});
    Bytes cut = ReadFile(Path("whole.dat"));
    // Taking 30 bytes off the end spoils the third run, while the first two, indexes 3 and 4, can
    // still be read in full.
    cut.resize(cut.size() - 30);
    WriteFile(data + "/records (laptop's conflicted copy 2026-12-17).dat", cut);
    WriteFile(data + "/learners (conflicted copy 2026-12-17 101010).txt", Bytes{'x', '\n', 'H', 'a', 'n', 'a', '\n'});
    WriteFile(data + "/config (tablet's conflicted copy 2026-12-17).ini", Bytes{'[', 'a', ']', '\n'});
    // A backup's name is not that of a conflict copy. It must not be listed, and the total of five
    // copies would show it.
    WriteFile(data + "/records.dat.bak", Bytes{'b'});
    {
        TMenuManager menus;
        // Saved once with one menu as the current file, then with a second one added as the copy,
        // so that exactly one of the copy's two menus is new.
        menus.Add(CreateDefaultMenu());
        menus.SaveToFile(taro + "/menus.dat");
        auto other = CreateDefaultMenu();
        other->SetText("other");
        menus.Add(std::move(other));
        menus.SaveToFile(taro + "/menus.sync-conflict-20261217-101010-ABCDEFG.dat");
    }
    const DataFolderSet set(data);
    // Path and content of every regular file below the data folder; comparing two of these shows
    // files added, removed or changed.
    auto snapshot = [&] {
        std::map<std::string, Bytes> files;
        for (const auto& e : fs::recursive_directory_iterator(data))
            if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path().string());
        return files;
    };
    const auto before = snapshot();

    const Result all = Run({"conflicts"});
    EXPECT_EQ(all.status, 0) << all.err;
    // The current file holds runs 0, 1 and 2. The laptop's copy adds 3 and 4; of the other copy's
    // 1, 2, 3 and 4 nothing is then new. That is why the total is 2 runs and not 4.
    const std::vector<std::string> expected = {
        data + ":",
        "  config (tablet's conflicted copy 2026-12-17).ini (Dropbox, tablet): would be moved aside; the current "
        "config.ini is kept",
        "  learners (conflicted copy 2026-12-17 101010).txt (Nextcloud): learners to add: Hana",
        "  records (laptop's conflicted copy 2026-12-17).dat (Dropbox, laptop): cannot be read in full: ",
        "  records.sync-conflict-20261217-101010-ABCDEFG.dat (Syncthing, ABCDEFG): 4 runs, 0 of them would be added",
        taro + ":",
        "  menus.sync-conflict-20261217-101010-ABCDEFG.dat (Syncthing, ABCDEFG): 2 menus, 1 of them would be added",
        "conflict copies: 5; merging them would add runs: 2, menus: 1, learners: 1",
        "Nothing was changed: Sorvenna merges them when it starts or sees them.",
    };
    const std::vector<std::string> lines = Lines(all.out);
    ASSERT_EQ(lines.size(), expected.size()) << all.out;
    // Beginnings are compared, because the line for the damaged copy goes on with the reason and
    // the number of runs that could be read.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    // As the program merges them, one after the other: the damaged copy's two
    // runs read in full are new, and then the other copy brings nothing more.
    EXPECT_NE(lines[3].find("; of the 2 runs read, 2 would be added"), std::string::npos) << lines[3];
    EXPECT_EQ(snapshot(), before);

    const Result one = Run({"--profile", "たろう", "conflicts"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(Lines(one.out).front(), taro + ":");
    // The folder's heading, its one copy, the total and the closing line: the data folder's own
    // copies are left out when a learner is named.
    EXPECT_EQ(Lines(one.out).size(), 4u) << one.out;
    // A path that is a file and not a folder fails with 1, while two paths are misuse and end with
    // 2.
    EXPECT_EQ(Run({"conflicts", Path("records.dat")}).status, 1);
    EXPECT_EQ(Run({"conflicts", data, taro}).status, 2);
    const Result japanese = Run({"conflicts", taro}, {"LANG=ja_JP.UTF-8"});
    EXPECT_NE(japanese.out.find("メニュー 2 件、うち 1 件が加わります"), std::string::npos) << japanese.out;
}

// Runs of the pitch test are picked out of the history and printed in date order, whatever order
// they are stored in.
TEST_F(Tool, PitchTestPrintsOneRowPerTest) {
    // The later test stored first, a run of another menu between; the earlier
    // test ends its minute, which is not rounded up.
    const auto pitch = CreatePitchTestMenu();  // chord i is 48 + i, answer a pitch class a
    // The second value of each pair is a pitch class from 0 to 11, so it is compared with the
    // chord index modulo 12.
    std::vector<TAsked> asked;
    // 30 right, 4 one semitone off, 2 a tritone off.
    for (int32_t q = 0; q < 36; ++q) asked.push_back({q, (q + (q < 30 ? 0 : q < 34 ? 1 : 6)) % 12});
    TRecordManager runs;
    // 3 answered: one right, two a whole tone off; the rest unanswered.
    runs.AddRecord(AnsweredRun(*pitch, {{0, 0}, {1, 3}, {2, 4}}), EncodeDateTime({2013, 2, 5, 9, 7, 0, 0}));
    // A menu that is not the pitch test, dated between the two tests, so a row for it would stand
    // in the middle.
    runs.AddRecord(AnsweredRun(*CreateDefaultMenu(), {{0, 0}}), EncodeDateTime({2013, 2, 4, 12, 0, 0, 0}));
    runs.AddRecord(AnsweredRun(*pitch, asked), EncodeDateTime({2013, 2, 3, 21, 5, 59, 999}));
    runs.SaveToFile(Path("records-pitch.dat"));
    // First row: 30 right and 34 within a semitone; the error is (4 × 1 + 2 × 6) / 36 = 0.44.
    // Second row: the unanswered questions do not count, and (0 + 2 + 2) / 3 = 1.33.
    const std::string expected =
        "date,questions,right,within1,mean_error\r\n"
        "2013-02-03 21:05,36,30,34,0.44\r\n"
        "2013-02-05 09:07,3,1,1,1.33\r\n";
    const Result r = Run({"pitchtest", Path("records-pitch.dat")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);

    // No pitch test, no runs at all, an unreadable file: status 1, said on stderr, no CSV.
    TRecordManager().SaveToFile(Path("records-empty.dat"));
    WriteFile(Path("records-bad.dat"), {1, 2, 3});
    // Files without a pitch test and a damaged file share the status, so the message has to tell
    // them apart.
    const std::pair<std::string, const char*> failing[] = {
        {Path("records-history.dat"), "records-history.dat: no pitch test"},
        {Path("records-empty.dat"), "records-empty.dat: no pitch test"},
        {Path("records-bad.dat"), "records-bad.dat: the count of runs cannot be read"},
    };
    for (const auto& [file, says] : failing) {
        const Result f = Run({"pitchtest", file});
        EXPECT_EQ(f.status, 1) << file;
        EXPECT_EQ(f.out, "") << file;
        EXPECT_NE(f.err.find(says), std::string::npos) << f.err;
    }

    // A learner's own records.
    const std::string data = Path("data");
    fs::create_directories(data);
    TProfiles profiles(data);
    // The same file as a learner's own records must give the same rows when it is reached by name.
    fs::copy_file(Path("records-pitch.dat"), profiles.Add("たろう") + "/records.dat");
    const DataFolderSet set(data);
    const Result own = Run({"--profile", "たろう", "pitchtest"});
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out, expected);
    // A learner and a file together are refused: it would be unclear whose tests are meant.
    EXPECT_EQ(Run({"--profile", "たろう", "pitchtest", Path("records-pitch.dat")}).status, 2);

    // The command is listed where users look.
    EXPECT_NE(Run({"--help"}).out.find("\n  pitchtest RECORDS "), std::string::npos);
    EXPECT_NE(Run({"frobnicate"}).err.find("|pitchtest|report|class|conflicts}"), std::string::npos);
}

}  // namespace

// The tool speaks the locale's language: English under C and English locales,
// Japanese under Japanese ones, with the same exit status; data is the same.
TEST_F(Tool, MessagesFollowTheLocaleAndDataDoesNot) {
    const std::string records = Path("records.dat");
    struct Locale {
        std::vector<std::string> vars;
        bool japanese;
    };
    // LC_ALL outweighs LC_MESSAGES, which outweighs LANG. LANGUAGE comes before LANG for choosing
    // a translation but has no effect under the C locale, which the two LANGUAGE=ja rows show.
    // German has no translation here and gets English.
    const std::vector<Locale> locales = {
        {{}, false},
        {{"LANG=C"}, false},
        {{"LANG=en_US.UTF-8"}, false},
        {{"LANG=ja_JP.UTF-8"}, true},
        {{"LC_ALL=C", "LANG=ja_JP.UTF-8"}, false},
        {{"LC_ALL=ja_JP.UTF-8", "LANG=en_US.UTF-8"}, true},
        {{"LC_MESSAGES=ja_JP.UTF-8", "LANG=C.UTF-8"}, true},
        {{"LANGUAGE=ja", "LANG=en_US.UTF-8"}, true},
        {{"LANGUAGE=ja", "LANG=C"}, false},
        {{"LANG=de_DE.UTF-8"}, false},
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* english;   // stderr (status 2 or 1) or stdout (0) holds this ...
        const char* japanese;  // ... or this
    };
    // Covers the three statuses and both streams. The usage rows include the line feed between the
    // message and the usage line, so both halves must be in the same language.
    const std::vector<Case> cases = {
        {{"stats", records, "--runs", "9"},
         2,
         "there is no run 9 (the file has 8 runs)",
         "練習 9 はありません（ファイルの練習記録は 8 件です）"},
        {{"frobnicate"},
         2,
         "unknown command: frobnicate\nusage: sorvenna-data {",
         "知らないコマンドです: frobnicate\n使い方: sorvenna-data {"},
        {{"dump"},
         2,
         "dump takes one FILE\nusage: sorvenna-data dump",
         "dump には FILE を 1 つ書きます\n使い方: sorvenna-data dump"},
        {{"check", "--runs", "1", records}, 2, "--runs belongs to stats", "--runs は stats のオプションです"},
        {{"check", Path("records-missing.dat")}, 1, ": cannot be read: ", ": 読めません: "},
        {{"check", records}, 0, "records.dat: 8 runs, ok\n", "records.dat: 練習記録 8 件、問題なし\n"},
    };
    for (const Locale& l : locales) {
        std::string shown;
        for (const std::string& v : l.vars) shown += v + " ";
        for (const Case& c : cases) {
            SCOPED_TRACE(shown + c.args[0]);
            const Result r = Run(c.args, l.vars);
            EXPECT_EQ(r.status, c.status);
            // Failures are explained on stderr, and the one successful case reports on stdout.
            const std::string& text = c.status == 0 ? r.out : r.err;
            EXPECT_NE(text.find(l.japanese ? c.japanese : c.english), std::string::npos) << text;
        }
    }

    // Every help text has its translation: one that drifted from its English
    // key would come out in English.
    const char* commands[] = {"dump",  "csv",   "stats",    "check",     "repair", "course",
                              "merge", "daily", "calendar", "pitchtest", "report", "class",
                              "conflicts"};
    // rfind with position 0 again tests the beginning, so the translated heading has to come
    // first.
    EXPECT_EQ(Run({"--help"}, {"LANG=ja_JP.UTF-8"}).out.rfind("使い方: sorvenna-data COMMAND", 0), 0u);
    for (const char* command : commands) {
        const Result ja = Run({command, "--help"}, {"LANG=ja_JP.UTF-8"});
        EXPECT_EQ(ja.out.rfind(std::string("使い方: sorvenna-data ") + command, 0), 0u) << ja.out;
        EXPECT_EQ(Run({command, "--help"}, {"LANG=C"}).out.rfind(std::string("usage: sorvenna-data ") + command, 0),
                  0u);
    }

    // CSV and JSON are data: byte for byte the same in every language.
    const std::vector<std::string> data[] = {{"csv", Path("records-examples.dat")},
                                             {"dump", Path("menus.dat")},
                                             {"daily", Path("records-history.dat")},
                                             {"calendar", Path("records-history.dat")}};
    // The LANG=C output is the reference; each locale of the table above must reproduce it
    // exactly.
    for (const auto& args : data) {
        const Result english = Run(args, {"LANG=C"});
        ASSERT_EQ(english.status, 0) << args[0];
        // Without this, a command that printed nothing at all would count as the same in every
        // language.
        EXPECT_FALSE(english.out.empty());
        for (const Locale& l : locales) EXPECT_EQ(Run(args, l.vars).out, english.out) << args[0];
    }
}

// Kana, kanji or Japanese punctuation in UTF-8 text.
bool HasJapanese(const std::string& text) {
    // Tries each byte position and stops where three bytes are no longer left. Text shorter than
    // three bytes therefore gives false.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        // Through unsigned char, since plain char may be signed and bytes from 0x80 up would then
        // compare as negative numbers.
        const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
        // Three-byte characters from U+3000 up start with 0xE3 to 0xEF. The second byte must have
        // the form of a continuation byte, so positions inside another character are mostly passed
        // over early.
        if (b(0) < 0xE3 || b(0) > 0xEF || (b(1) & 0xC0) != 0x80) continue;
        // Joins 4 + 6 + 6 payload bits. The bytes E3 81 AE give 0x3000 + 0x40 + 0x2E = 0x306E, the
        // kana の.
        const uint32_t c = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        // Punctuation and kana, then the common kanji, then the full-width forms. The curly quotes
        // of the English messages are at U+201C and U+201D and so do not count as Japanese.
        if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
    }
    return false;
}

// The reasons the model gives for a file it cannot load come in the tool's
// language too; the reports the tool prints stay as the window shows them.
TEST_F(Tool, ReasonsFollowTheLocaleAndReportsDoNot) {
    const std::string missing = Path("records-missing.dat");
    // Plain text where a zlib stream should be, so it already fails at decompression.
    WriteFile(Path("records-notzlib.dat"), {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'});
    // Just a count and no runs: the count is over the limit, so the message is about the count and
    // not about data ending early.
    WriteFile(Path("records-huge.dat"), Deflate({Builder().I32(INT32_MAX).b}));
    const Bytes menu = StreamForm(*CreateDefaultMenu());
    // Two menus announced, one whole, and the first nine bytes of another. The compressed stream
    // itself is complete, so it is the content that ends too early.
    WriteFile(Path("menus-cut.dat"), Deflate({Builder().I32(2).Add(menu).b, Bytes(menu.begin(), menu.begin() + 9)}));
    // The count takes 4 bytes. With a menu of 100 bytes the second one would start at byte 104 and
    // the data would end at 113.
    const std::string secondAt = std::to_string(4 + menu.size()), cutAt = std::to_string(4 + menu.size() + 9);
    struct Case {
        std::vector<std::string> args;
        std::string english, japanese;  // in stderr
    };
    // Each text includes the reason the model gives inside the tool's own sentence, so a reason
    // left in the other language would not match.
    const std::vector<Case> cases = {
        {{"check", missing},
         missing + ": cannot be read: Cannot open “" + missing + "”: ",
         missing + ": 読めません: ファイル \"" + missing + "\" を開けません: "},
        {{"stats", missing}, "Cannot open “" + missing + "”: ", "ファイル \"" + missing + "\" を開けません: "},
        {{"check", Path("records-notzlib.dat")},
         "the compressed data is damaged: The compressed data is damaged (",
         "圧縮データが壊れています: 圧縮データが壊れています ("},
        {{"check", Path("records-huge.dat")},
         "Range error: record count (2147483647) exceeds the limit of 1000000",
         "範囲エラー: 記録の数 (2147483647) が上限の 1000000 を超えています"},
        {{"dump", Path("menus-cut.dat")},
         "the data ends early, at byte " + cutAt + " of the uncompressed data (the menu starts at byte " + secondAt +
             "): Stream read error: the data ends too early; the 1 menu before it can be read",
         "データが途中で終わっています。展開後のデータの " + cutAt + " バイト目（このメニューは " + secondAt +
             " バイト目から）: ストリームの読み込みエラー: データが途中で終わっています。その前のメニュー 1 "
             "件は読めます"},
        {{"--profile", "じろう", "stats"}, "There is no learner “じろう”", "学習者「じろう」はいません"},
    };
    const std::vector<std::pair<std::vector<std::string>, bool>> locales = {
        {{}, false}, {{"LANG=C"}, false}, {{"LANG=en_US.UTF-8"}, false}, {{"LANG=ja_JP.UTF-8"}, true}};
    for (const auto& [vars, japanese] : locales) {
        for (const Case& c : cases) {
            SCOPED_TRACE((vars.empty() ? "" : vars[0]) + " " + c.args[0] + " " + c.args[1]);
            const Result r = Run(c.args, vars);
            EXPECT_NE(r.status, 0);
            EXPECT_NE(r.err.find(japanese ? c.japanese : c.english), std::string::npos) << r.err;
            if (!japanese) {
                // Learners' names are data and stay Japanese in an English message. They are cut
                // out first, so that what remains has to be free of Japanese.
                std::string reason = r.err;
                for (const std::string& name : {std::string("“じろう”"), std::string("“学習者1”")})
                    for (size_t at; (at = reason.find(name)) != std::string::npos;) reason.erase(at, name.size());
                EXPECT_FALSE(HasJapanese(reason)) << r.err;
            }
        }
    }

    // The score table, its accuracy lines and the course's gate lines are
    // the same in every language: only the tool's own headings change.
    TMenuManager step4;
    // A menus file with one course step and no runs for it, which keeps the gate report to a
    // single known line.
    step4.Add(CourseStepMenu(4));
    step4.SaveToFile(Path("menus-step4.dat"));
    const std::vector<std::string> statsArgs = {"stats", Path("records-examples.dat"), "--runs", "1"};
    const std::vector<std::string> courseArgs = {"course", Path("records-examples.dat"), Path("menus-step4.dat")};
    // Everything from the first blank line on. Without one, find gives npos, min turns that into
    // the length, and the result is empty.
    const auto afterHeadings = [](const std::string& out) {
        return out.substr(std::min(out.find("\n\n"), out.size()));
    };
    // Lines of the gate report are indented by two blanks and the tool's headings are not, which
    // separates the two.
    const auto gateLines = [](const std::string& out) {
        std::string lines;
        for (const std::string& line : Lines(out))
            if (line.rfind("  ", 0) == 0) lines += line + "\n";
        return lines;
    };
    const std::string table = afterHeadings(Run(statsArgs, {"LANG=C"}).out);
    const std::string gate = gateLines(Run(courseArgs, {"LANG=C"}).out);
    // Makes sure that the reference is the real table; an empty text would equal an empty text in
    // the loop below.
    EXPECT_NE(table.find("全体の正答率: "), std::string::npos) << table;
    EXPECT_EQ(gate, "  この段階はまだ始めていません。\n");
    for (const auto& [vars, japanese] : locales) {
        EXPECT_EQ(afterHeadings(Run(statsArgs, vars).out), table);
        EXPECT_EQ(gateLines(Run(courseArgs, vars).out), gate);
    }
}

// The build without Qt writes no PDF.
#ifdef SORVENNA_WRITES_PDF
constexpr bool kWritesPdf = true;
#else
// A constant instead of further #ifdefs, so the branches for both builds are compiled in either of
// them.
constexpr bool kWritesPdf = false;
#endif

// The text of a PDF as a teacher's viewer reads it, blanks between table
// cells made one.
std::string PdfText(const TempDir& dir, const std::string& pdf) {
    const std::string out = dir / ".pdftext";
    // Needs the pdftotext program on the machine. -layout keeps the cells of a table row on one
    // line, which the searches rely on. The paths stand in single quotes, so they must not contain
    // one.
    const std::string command = "pdftotext -layout -enc UTF-8 '" + pdf + "' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string text;
    // Drops a blank that follows a blank already kept: "3    4" becomes "3 4". Line feeds and form
    // feeds stay, so rows and pages can still be told apart.
    for (char c : Text(ReadFile(out)))
        if (c != ' ' || text.empty() || text.back() != ' ') text += c;
    return text;
}

// The local day k days before today, at a time the day surely has passed.
TDateTime DaysAgo(int k) { return static_cast<TDateTime>(LocalDay(NowLocal()) - k) + (k == 0 ? 1e-4 : 0.5); }

// The class table takes several folders, gives one row per learner found in them, and reports a
// folder it cannot read without giving up the others.
TEST_F(Tool, ClassTableOverThreeFoldersOneDamaged) {
    using report_history::RunOf;
    const auto step = CourseStepMenu(4);  // red, yellow, blue, black
    // A pupil's folder, named after him: course runs of step 4 over ten days,
    // black taken for blue twice yesterday (far), and a pitch test today.
    const std::string taro = Path("class/taro");
    fs::create_directories(taro);
    {
        TMenuManager menus;
        // The menus file must show that the learner has reached step 4; the runs alone are not the
        // only source for the step column.
        EnterCourseStep(menus, 4);
        menus.SaveToFile(taro + "/menus.dat");
        TRecordManager runs;
        // Each triple is chord, answer and how often, 25 questions to a run here. DaysAgo gives
        // noon on earlier days and 8.64 seconds after midnight for today, so today's run is not
        // dated ahead of the clock except in those first seconds.
        runs.AddRecord(RunOf(*step, {{1, 0, 1}, {0, 0, 6}, {1, 1, 6}, {2, 2, 6}, {3, 3, 6}}), DaysAgo(10));
        runs.AddRecord(RunOf(*step, {{0, 0, 7}, {1, 1, 6}, {2, 2, 6}, {3, 3, 6}}), DaysAgo(3));
        runs.AddRecord(RunOf(*step, {{3, 2, 2}, {0, 1, 1}, {0, 0, 6}, {1, 1, 6}, {2, 2, 5}, {3, 3, 5}}), DaysAgo(1));
        runs.AddRecord(report_history::PitchTestFourOff(), DaysAgo(0));
        runs.SaveToFile(taro + "/records.dat");
    }
    // A family's data folder: the first learner renamed はな, who practised
    // the default menu three days ago, and Ken, who has not practised yet.
    const std::string family = Path("class/family");
    fs::create_directories(family);
    {
        TProfiles profiles(family);
        // The first learner's files lie in the data folder itself, so after the change of name the
        // records written below belong to はな.
        profiles.Rename(kFirstLearnerName, "はな");
        profiles.Add("Ken");
        TRecordManager runs;
        runs.AddRecord(AnsweredRun(*CreateDefaultMenu(), std::vector<TAsked>(30, {0, 0})), DaysAgo(3));
        runs.SaveToFile(family + "/records.dat");
    }
    // A pupil whose records.dat is cut short.
    const std::string jiro = Path("class/jiro");
    fs::create_directories(jiro);
    fs::copy_file(taro + "/records.dat", jiro + "/records.dat");
    // Half of a compressed file still begins like a sound one, so the damage shows only while it
    // is being read.
    fs::resize_file(jiro + "/records.dat", fs::file_size(jiro + "/records.dat") / 2);

    // The dates in the table depend on the day the test runs and are therefore made here, not
    // written out.
    const std::string today = DayText(static_cast<TDateTime>(LocalDay(NowLocal())));
    const std::string threeDaysAgo = DayText(static_cast<TDateTime>(LocalDay(NowLocal()) - 3));
    // Taro: three runs within 7 days, four days of practice within 28, two days in a row. Black
    // was asked 6 + 6 + 2 + 5 = 19 times and 17 were right, 89.47%; two of his four mistakes were
    // far, 50%; the pitch test gives 32 of 36, 88.89%. His folder names no learner, so the
    // folder's name is used.
    const Result r = Run({"class", taro, jiro, family});
    EXPECT_EQ(r.status, 0) << r.err;
    // Black: 17 right of 19 over the step; 2 far of 4 mistakes in 28 days; 32 of 36 tones.
    EXPECT_EQ(r.out,
              "learner,last_run,runs_7d,days_28d,streak,step,days_on_step,weakest,weakest_percent,far_percent,"
              "pitch_test_percent\r\n"
              "taro," +
                  today + ",3,4,2,4,10," + Cp932ToUtf8(step->GetAnswerNames(3)) +
                  ",89.47,50.00,88.89\r\n"
                  "はな," +
                  threeDaysAgo +
                  ",1,1,0,0,0,,,,\r\n"
                  "Ken,,0,0,0,0,0,,,,\r\n");
    // One line for the one unreadable folder, while the status stays 0 because the others gave
    // rows.
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind(jiro + "/records.dat: cannot be read: ", 0), 0u) << r.err;

    // The same table on one page.
    const Result withPdf = Run({"class", taro, jiro, family, "--pdf", Path("class.pdf")});
    if (kWritesPdf) {
        EXPECT_EQ(withPdf.status, 0) << withPdf.err;
        EXPECT_EQ(withPdf.out, r.out);
        const std::string pdf = PdfText(dir, Path("class.pdf"));
        // The paper shows whole percentages where the CSV has two decimals: 89.47 and 88.89 both
        // become 89%.
        EXPECT_NE(pdf.find("taro " + today + " 3 4 2 4 10 ラドファ3 89% 50% 89%"), std::string::npos) << pdf;
        EXPECT_NE(pdf.find("Ken 0 0 0 — — —"), std::string::npos) << pdf;
        // pdftotext ends each page with a form feed. If the first one is the last character of the
        // text, there is just one page.
        EXPECT_EQ(pdf.find('\f'), pdf.size() - 1) << "one page";
    } else {
        EXPECT_EQ(withPdf.status, 1);
        EXPECT_EQ(withPdf.err, "this sorvenna-data was built without Qt and writes no PDF\n");
    }

    // Nothing readable: nothing reported.
    const Result none = Run({"class", jiro, Path("class/nobody"), Path("records.dat")});
    // With no learner to show the status is 1 and not even the headings are printed. Each of the
    // three arguments gets its reason, in the order given.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    const std::vector<std::string> reasons = Lines(none.err);
    ASSERT_EQ(reasons.size(), 3u) << none.err;
    EXPECT_NE(reasons[1].find("class/nobody: cannot be read: there is no folder here"), std::string::npos);
    EXPECT_NE(reasons[2].find("records.dat: cannot be read: there is no folder here"), std::string::npos);
    EXPECT_EQ(Run({"class"}).status, 2);
    // --pdf without a file name after it is misuse, as is the command without a folder.
    EXPECT_EQ(Run({"class", taro, "--pdf"}).status, 2);
    // The commands are listed where users look.
    EXPECT_NE(Run({"--help"}).out.find("\n  class FOLDER... [--pdf FILE] "), std::string::npos);
    EXPECT_NE(Run({"--help"}).out.find("\n  report --from DATE --to DATE --pdf FILE\n"), std::string::npos);
}

// The learner's record for a span of days, written as a PDF and read back as text. The language
// follows the learner's own setting first and the locale after that.
TEST_F(Tool, ReportWritesTheLearnersRecordAsPdf) {
    const std::string data = Path("data");
    fs::create_directories(data);
    TProfiles profiles(data);
    const std::string taro = profiles.Add("たろう");
    {
        TRecordManager runs;
        TMenuManager menus;
        report_history::MakeHistory(runs, menus);
        runs.SaveToFile(taro + "/records.dat");
        menus.SaveToFile(taro + "/menus.dat");
    }
    const DataFolderSet set(data);
    const std::string pdf = Path("record.pdf");
    // A build that writes no PDF must refuse with its own message. The remaining checks read a
    // PDF, so they are skipped there.
    if (!kWritesPdf) {
        const Result r = Run({"report", "--from", "2024-02-27", "--to", "2024-03-02", "--pdf", pdf});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "this sorvenna-data was built without Qt and writes no PDF\n");
        GTEST_SKIP() << "built without Qt";
    }
    // 2024 is a leap year, so from 27 February to 2 March is five days: 27, 28, 29, 1 and 2.
    const std::vector<std::string> period = {"--from", "2024-02-27", "--to", "2024-03-02", "--pdf", pdf};
    // Appends the period to the arguments, so a call names just what differs. The same PDF file is
    // written again each time, which is why its text is returned at once.
    const auto report = [&](std::vector<std::string> args, const std::vector<std::string>& locale = {}) {
        args.insert(args.end(), period.begin(), period.end());
        const Result r = Run(args, locale);
        EXPECT_EQ(r.status, 0) << r.err;
        return PdfText(dir, pdf);
    };
    // The window's language for the learner: Japanese where the desktop names none.
    const std::string japanese = report({"report", "--profile", "たろう"});
    // Taken from different parts of the paper: title, period, a day without practice, a day with a
    // mistake, the list of mix-ups and a pitch test.
    for (const char* line : {"練習記録 — たろう", "期間: 2024-02-27 〜 2024-03-02（5日）", "2024-02-28 (水) 0 0 —",
                             "2024-02-29 (木) 1 25 96% シレソ3 ×1", "ラドファ3 シレソ3 3 遠い（高低で聞いている）",
                             "2024/03/01 10:00:00 音名の正答率 88.9 %（偶然なら 8.3 %）"})
        EXPECT_NE(japanese.find(line), std::string::npos) << line << "\n" << japanese;
    // Two papers made at different times differ in this one line, so its content is cut out up to
    // the line end before they are compared.
    const auto made = [](std::string text) {  // the time the paper was made
        const size_t at = text.find("作成: ");
        return at == std::string::npos ? text : text.erase(at, text.find('\n', at) - at);
    };
    // For report the learner may be named before or after the command, with the same result.
    EXPECT_EQ(made(report({"--profile", "たろう", "report"})), made(japanese));
    const std::string english = report({"report", "--profile=たろう"}, {"LANG=en_US.UTF-8"});
    EXPECT_NE(english.find("Practice record — たろう"), std::string::npos) << english;
    // In English the chord names stay as they are, with the note letters added behind them.
    EXPECT_NE(english.find("ラドファ3 (A-C-F) シレソ3 (B-D-G) 3 far (hearing high and low)"), std::string::npos)
        << english;
    // The learner's own choice of language wins over the desktop's.
    WriteFile(taro + "/config.ini",
              Bytes{'[', 'a', ']', '\n', 'l', 'a', 'n', 'g', 'u', 'a', 'g', 'e', '=', 'j', 'a', '\n'});
    // The locale is English as before; the one new thing is the learner's config.ini, so the
    // Japanese paper is its doing.
    EXPECT_EQ(made(report({"report", "--profile", "たろう"}, {"LANG=en_US.UTF-8"})), made(japanese));

    struct Refused {
        std::vector<std::string> args;
        const char* errHas;
    };
    // Dates are checked against the calendar (there is no 30 February), then the order and the
    // length of the period. The PDF's name is required, a records file is not accepted, and
    // --range belongs to another command.
    const std::vector<Refused> refused = {
        {{"report", "--from", "2024-02-30", "--to", "2024-03-02", "--pdf", pdf}, "--from takes a date"},
        {{"report", "--from", "2024-03-02", "--to", "2024-03-01", "--pdf", pdf}, "--to is before --from"},
        {{"report", "--from", "2020-01-01", "--to", "2024-03-01", "--pdf", pdf}, "longer than 731 days"},
        {{"report", "--from", "2024-03-01", "--to", "2024-03-02"}, "report needs --pdf"},
        {{"report", "--from", "2024-03-01", "--to", "2024-03-02", "--pdf", pdf, "records.dat"}, "report takes no FILE"},
        {{"report", "--from", "2024-03-01", "--to", "2024-03-02", "--pdf", pdf, "--profile", "じろう"},
         "There is no learner “じろう”"},
        {{"report", "--range", "7"}, "--range belongs to daily"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.errHas);
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }
    // A history that cannot be read gives no record.
    WriteFile(taro + "/records.dat", Bytes{1, 2, 3});
    const Result damaged = Run(
        {"report", "--profile", "たろう", "--from", "2024-03-01", "--to", "2024-03-02", "--pdf", Path("other.pdf")});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err.rfind(taro + "/records.dat: cannot be read: ", 0), 0u) << damaged.err;
    // No paper is started before the records have been read, so not even an empty file is left.
    EXPECT_FALSE(fs::exists(Path("other.pdf")));
}

// Every translation uses the same places ({1}, {2} ...) as its English text,
// and says something: a lost place would drop a file name or a count.
TEST(ToolTexts, TranslationsKeepTheirPlaces) {
    // Collects the marks {1} to {9} of a text as a set. A translation may therefore change their
    // order or repeat one, as word order differs between the languages, but may not lose or add
    // one.
    const auto places = [](std::string_view text) {
        std::multiset<std::string> found;
        for (size_t i = 0; i + 2 < text.size(); ++i)
            if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
                found.insert(std::string(text.substr(i, 3)));
        return std::set<std::string>(found.begin(), found.end());
    };
    std::set<std::string_view> seen;
    for (const auto& [english, japanese] : ToolTranslations()) {
        // second is false when the text was already in the set: with two entries for one English
        // text it would be unclear which translation applies.
        EXPECT_TRUE(seen.insert(english).second) << "twice: " << english;
        EXPECT_FALSE(japanese.empty()) << english;
        EXPECT_EQ(places(english), places(japanese)) << english;
        // A final line feed on one side only would run two messages together or leave a blank line
        // in one language.
        EXPECT_EQ(english.ends_with('\n'), japanese.ends_with('\n')) << english;
    }
}

TEST(ToolTexts, ArgumentsFillTheirPlacesOnce) {
    // A text that brings its own translation along instead of being looked up in the table.
    const ToolText own = {"{1} takes {2}", "{1} には {2} を書きます"};
    // The language is a setting of the whole process, so each half of this test sets it before
    // calling Tr.
    SetToolLanguage(TLanguage::English);
    // The first argument itself contains "{2}". It must come out unchanged, so what has been
    // filled in is not searched for places again.
    EXPECT_EQ(Tr("{1}: cannot be read: {2}", {"a{2}.dat", "no such file"}), "a{2}.dat: cannot be read: no such file");
    // A place without an argument stays visible, here {3}. A text that is not in the table is
    // still filled in.
    EXPECT_EQ(Tr("not in the table {1} {3}", {"x"}), "not in the table x {3}");
    EXPECT_EQ(Tr(own, {"report", "--from"}), "report takes --from");
    SetToolLanguage(TLanguage::Japanese);
    // The Japanese sentence puts the noun before the number, so places 2 and 3 change their order.
    // An argument is not translated on its own; the caller does that with Tr("runs").
    EXPECT_EQ(Tr("{1}: {2} {3}, ok\n", {"r.dat", "3", Tr("runs")}), "r.dat: 練習記録 3 件、問題なし\n");
    // Without an entry in the table the English text itself is the answer, so a missing
    // translation still tells the user something.
    EXPECT_STREQ(Tr("not in the table"), "not in the table");
    EXPECT_EQ(Tr(own, {"report", "--from"}), "report には --from を書きます");
    // Leaves English set for whichever test runs next in this process.
    SetToolLanguage(TLanguage::English);
}
