// sorvenna-data as its users run it: the built program on files made here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <sstream>

#include "ScoreBoard.h"
#include "store_support.h"
#include "uTrainer.h"

extern char** environ;

using namespace store_support;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

std::string Text(const Bytes& b) { return {b.begin(), b.end()}; }

// Runs the tool with args, its output caught in files of dir.
Result Run(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), SORVENNA_DATA_BIN);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir / ".stdout", err = dir / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    Result r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Text(ReadFile(out));
    r.err = Text(ReadFile(err));
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A record of menu m with the given chords asked and answers given.
std::unique_ptr<TTestRecord> Answered(const TTrainingMenu& m, std::vector<int32_t> chords,
                                      std::vector<int32_t> answers) {
    auto r = std::make_unique<TTestRecord>();
    r->SetMenu(m);
    for (size_t q = 0; q < chords.size(); ++q) {
        r->SetCorrects(static_cast<int32_t>(q), chords[q]);
        r->SetAnswers(static_cast<int32_t>(q), answers[q]);
    }
    return r;
}

class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        TMenuManager menus;
        for (auto& m : TrickyMenus()) menus.Add(std::move(m));
        menus.SaveToFile(Path("menus.dat"));

        for (const TrickyRun& r : TrickyRuns()) tricky.AddRecord(*r.rec, r.date);
        tricky.SaveToFile(Path("records.dat"));

        // Two small runs whose tables are easy to check: 2 right of 3, and rows (3, 1), (0, 0).
        TTrainingMenu ab, y;
        ab.SetText("AB, \"two\"\r\nline 2");
        ab.SetLen(3);
        ab.AddChord({60}, "A");
        ab.AddChord({62}, "B");
        y.SetText("Y");
        y.SetLen(4);
        y.AddChord({60, 64}, "A");
        y.AddChord({62}, "B");
        TRecordManager examples;
        examples.AddRecord(*Answered(ab, {0, 0, 1}, {0, 0, 0}), EncodeDateTime({2013, 2, 3, 21, 5, 17, 250}));
        examples.AddRecord(*Answered(y, {0, 0, 0, 0}, {0, 0, 0, 1}), 1.5);
        examples.SaveToFile(Path("records-examples.dat"));

        // Default-menu runs around one run of another menu; the newest is of the default menu.
        MtSeed(4357);
        auto def = CreateDefaultMenu();
        for (int i = 0; i < 6; ++i) {
            const TTrainingMenu& m = i == 3 ? ab : *def;
            auto r = std::make_unique<TTestRecord>();
            r->SetMenu(m);
            for (int32_t q = 0; q < r->NumRecords(); ++q) r->SetAnswers(q, MtRandomInt(m.NumAnswers()));
            history.AddRecord(*r, 41000.0 + i);
        }
        history.SaveToFile(Path("records-history.dat"));
    }
    std::string Path(const std::string& name) const { return dir / name; }
    Result Run(std::vector<std::string> args) { return ::Run(dir, std::move(args)); }

    TempDir dir;
    TRecordManager tricky, history;
};

TEST_F(Tool, UsageErrorsAndHelp) {
    const std::string records = Path("records.dat");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* outStart;  // stdout begins so (usage errors: stdout empty)
        const char* errHas;    // stderr holds this
    };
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
    };
    const Bytes before = ReadFile(records);
    std::filesystem::copy_file(records, Path("backup.bin"));
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << r.out;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        if (c.status == 2) {
            EXPECT_LE(Lines(r.err).size(), 3u) << r.err;  // a short usage text
        }
    }
    // A name that does not tell the kind needs a flag.
    EXPECT_EQ(Run({"dump", Path("backup.bin")}).status, 2);
    EXPECT_EQ(Run({"dump", "--records", Path("backup.bin")}).status, 0);
    EXPECT_EQ(ReadFile(records), before);
}

TEST_F(Tool, CheckSoundAndDamagedFiles) {
    const std::vector<Bytes> entries = [&] {
        std::vector<Bytes> e;
        for (int32_t i = 0; i < tricky.Count(); ++i)
            e.push_back(Builder().F64(tricky.Dates(i)).Add(StreamForm(tricky.Records(i))).b);
        return e;
    }();
    auto parts = [&](int32_t count, size_t upTo) {
        std::vector<Bytes> p{Builder().I32(count).b};
        for (size_t i = 0; i < upTo; ++i) p.push_back(entries[i]);
        return p;
    };
    WriteFile(Path("records-garbage.dat"), Deflate(parts(8, 2), Ending::Garbage));
    WriteFile(Path("records-huge.dat"), Deflate(parts(INT32_MAX, 2)));
    WriteFile(Path("records-open.dat"), Deflate(parts(8, 8), Ending::Open));
    const Bytes sound = ReadFile(Path("records.dat"));
    Bytes tail = sound;
    tail.push_back('x');
    WriteFile(Path("records-tail.dat"), tail);
    Bytes adler = sound;
    adler.back() ^= 0x01;
    WriteFile(Path("records-adler.dat"), adler);
    Bytes raw = Inflate(sound).raw;
    raw.insert(raw.end(), 100, 0xEE);
    WriteFile(Path("records-extra.dat"), Deflate({raw}));
    raw.insert(raw.end(), (1 << 20) + 1, 0);
    WriteFile(Path("records-longtail.dat"), Deflate({raw}));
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
        const std::string all = r.out + r.err;
        for (const std::string& h : c.has) EXPECT_NE(all.find(h), std::string::npos) << all;
        if (c.status == 0) {
            EXPECT_EQ(r.out, Path(c.file) + c.has[0]);
        }
        // The program's load comes to the same verdict.
        bool loads = true;
        try {
            if (std::string(c.file).rfind("menus", 0) == 0) {
                TMenuManager().LoadFromFile(Path(c.file));
            } else {
                TRecordManager().LoadFromFile(Path(c.file));
            }
        } catch (const std::exception&) {
            loads = false;
        }
        EXPECT_EQ(loads, c.status == 0);
    }
}

TEST_F(Tool, RepairKeepsWhatCanBeRead) {
    std::vector<Bytes> parts{Builder().I32(8).b};
    for (int32_t i = 0; i < 3; ++i)
        parts.push_back(Builder().F64(tricky.Dates(i)).Add(StreamForm(tricky.Records(i))).b);
    std::vector<size_t> cuts;
    Bytes damaged = Deflate(parts, Ending::Open, &cuts);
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
        std::filesystem::remove(out);
        const bool exists = std::filesystem::exists(Path(c.in));
        const Bytes before = exists ? ReadFile(Path(c.in)) : Bytes{};
        const Result r = Run({"repair", Path(c.in), out});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
        if (exists) {
            EXPECT_EQ(ReadFile(Path(c.in)), before);  // IN untouched
        }
        if (c.kept < 0) {
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        TRecordManager repaired;
        repaired.LoadFromFile(out);
        ASSERT_EQ(repaired.Count(), c.kept);
        for (int32_t i = 0; i < c.kept; ++i) {
            EXPECT_EQ(StreamForm(repaired.Records(i)), StreamForm(tricky.Records(i)));
            EXPECT_EQ(BitsOf(repaired.Dates(i)), BitsOf(tricky.Dates(i)));
        }
        EXPECT_EQ(Run({"check", out}).status, 0);
    }
}

TEST_F(Tool, StatsPrintsTheTableAndTheAccuracyLines) {
    const std::string examples = Path("records-examples.dat");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"stats", examples, "--runs", "1"},
         0,
         "menu: AB, \"two\"\n"
         "runs: 1\n"
         "\n"
         "回＼正            A      B\n"
         "                67%  -100%\n"
         "               100%     0%\n"
         "A         67%     2      1\n"
         "B       -100%     0      0\n"
         "\n"
         "全体の正答率: 66.67%\n"
         "Aの正答率: 100.00%\n"
         "Bの正答率: 0.00%\n"},
        {{"stats", examples, "--runs=2"},
         0,
         "menu: Y\n"
         "runs: 2\n"
         "\n"
         "回＼正          A      B\n"
         "              75%  -100%\n"
         "              75%  -100%\n"
         "A       100%    3      0\n"
         "B         0%    1      0\n"
         "\n"
         "全体の正答率: 75.00%\n"
         "Aの正答率: 75.00%\n"
         "Bの正答率: -100.00%\n"},
        {{"stats", examples, "--runs", "1,2"}, 1, "複数のメニューが混在\n"},
        {{"stats", examples}, 0, ""},  // the newest run's menu: run 2 alone, as above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out.empty() ? cases[1].out : c.out);
    }
    // Without --runs: every run of the newest run's menu (runs 1, 2, 3, 5, 6),
    // with the accuracy lines exactly as GetComments makes them.
    const Result r = Run({"stats", Path("records-history.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    const ScoreTableResult table = ScoreTableFor(history, {5, 4, 2, 1, 0});
    ASSERT_EQ(table.outcome, ScoreTableResult::Outcome::Table);
    const std::vector<std::string> expected = history.GetComments(*table.menu, table.table);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), expected.size() + 3);
    EXPECT_EQ(lines[1], "runs: 1, 2, 3, 5, 6");
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
              expected);
    EXPECT_EQ(expected.size(), 7u);

    TRecordManager empty;
    empty.SaveToFile(Path("records-empty.dat"));
    const Result none = Run({"stats", Path("records-empty.dat")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no runs"), std::string::npos);
}

TEST_F(Tool, CsvHasOneRowPerQuestion) {
    const Result r = Run({"csv", Path("records-examples.dat")});
    EXPECT_EQ(r.status, 0) << r.err;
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
    int32_t questions = 0;
    for (int32_t i = 0; i < tricky.Count(); ++i) questions += tricky.Records(i).NumRecords();
    size_t rows = 0;
    for (size_t p = 0; (p = all.out.find("\r\n", p)) != std::string::npos; p += 2) ++rows;
    size_t embedded = 0;  // line breaks inside the quoted multi-line title
    for (size_t p = 0; (p = all.out.find("\r\n二行目", p)) != std::string::npos; ++p) ++embedded;
    EXPECT_EQ(rows - embedded, static_cast<size_t>(questions) + 1);
}

TEST_F(Tool, DumpWritesJson) {
    const Result records = Run({"dump", Path("records-examples.dat")});
    EXPECT_EQ(records.status, 0) << records.err;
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

    const Result tricky = Run({"dump", Path("records.dat")});
    EXPECT_EQ(tricky.status, 0);
    EXPECT_NE(tricky.out.find("{\"date\":null,\"date_raw\":null,"), std::string::npos);  // the NaN date
    EXPECT_NE(tricky.out.find("{\"date\":\"1899-12-30T00:00:00.000\",\"date_raw\":-0,"), std::string::npos);
    EXPECT_NE(tricky.out.find("{\"date\":\"1899-12-29T06:00:00.000\",\"date_raw\":-1.25,"), std::string::npos);

    WriteFile(Path("records-bad.dat"), {1, 2, 3});
    const Result bad = Run({"dump", Path("records-bad.dat")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("records-bad.dat: the count of runs cannot be read"), std::string::npos) << bad.err;
}

}  // namespace
