// The data stores on real files in a temporary folder: loading, setting a
// damaged file aside, refusing to write a file that could not be set aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

#include "DataFolder.h"
#include "DataStores.h"
#include "Errors.h"
#include "FileStream.h"
#include "Stream.h"
#include "stores_rig.h"

namespace fs = std::filesystem;
using namespace stores_rig;
using namespace std::chrono_literals;

namespace {

// Runs are dated a day apart from 40000.0, so a test can tell by its date which run came first.
void WriteRuns(const std::string& path, int n) {
    TRecordManager store;
    const TTestRecord r = FinishedRun();
    for (int i = 0; i < n; ++i) store.AddRecord(r, 40000.0 + i);
    store.SaveToFile(path);
}

void WriteMenus(const std::string& path, int n) {
    TMenuManager store;
    for (int i = 0; i < n; ++i) store.Add(CreateDefaultMenu());
    store.SaveToFile(path);
}

// The file with its last entry cut in half, as a zlib stream that is whole.
std::string CutLastEntry(const std::string& path) {
    // The damage sits inside the decompressed data: the stream is unpacked, loses its last 40
    // bytes and is packed again. Decompression therefore succeeds and the fault appears while the
    // last entry is being read, after the earlier ones are complete.
    TFileStream in(path, TFileStream::Mode::Read);
    TZDecompressionStream z(in);
    std::string raw;
    char buf[4096];
    for (size_t n; (n = z.Read(buf, sizeof buf)) > 0;) raw.append(buf, n);
    // The content must be longer than 40 bytes, since the subtraction is unsigned, and the last
    // entry too, or more than one entry would be lost.
    raw.resize(raw.size() - 40);
    TMemoryStream out;
    WriteZlibStream(out, [&](TStream& s) { s.WriteBuffer(raw.data(), raw.size()); });
    const std::string bytes(out.Bytes().begin(), out.Bytes().end());
    WriteAll(path, bytes);
    return bytes;
}

}  // namespace

TEST(DataStores, NoFilesMeansEmptyStoresAndNoProblem) {
    Rig r;
    TDataStores& s = r.Open();
    s.Load();
    // With no file there is nothing to read in the background, so the flag is already down after
    // Load.
    EXPECT_FALSE(s.RecordsLoading());
    EXPECT_EQ(s.Menus().Count(), 0);
    EXPECT_EQ(s.Records().Count(), 0);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(s.RecordLoc(), r.dir.File("records.dat"));
    EXPECT_EQ(s.ConfigLoc(), r.dir.File("config.ini"));
}

TEST(DataStores, RecordsLoadInTheBackgroundAndAreTakenOverOnFirstUse) {
    Rig r;
    WriteMenus(r.dir.File("menus.dat"), 2);
    WriteRuns(r.dir.File("records.dat"), 3);
    std::atomic<bool> release{false}, told{false};
    TDataStoresOptions o;
    // Holds the loader until release turns true. wait(false) returns at once if the value has
    // already changed, so it does not matter whether the loader gets here before or after the
    // release.
    o.BeforeRecordsLoad = [&] { release.wait(false); };
    TDataStores& s = r.Open(std::move(o));
    s.Load([&] { told = true; });
    EXPECT_EQ(s.Menus().Count(), 2) << "menus.dat is read at once";
    EXPECT_TRUE(s.RecordsLoading());
    EXPECT_EQ(r.recordChanges, 0);
    release = true;
    release.notify_all();
    // Records() waits for the loader and takes its result over. Calling it before the release
    // above would block for good.
    EXPECT_EQ(s.Records().Count(), 3);
    EXPECT_TRUE(told);
    EXPECT_FALSE(s.RecordsLoading());
    EXPECT_EQ(r.recordChanges, 1) << "the page hears of the history once";
    EXPECT_TRUE(r.problems.empty());
    // The listener moved to the loaded store.
    s.AddRun(FinishedRun());
    EXPECT_EQ(r.recordChanges, 2);
}

// A held load reads nothing until it is started, yet any use of the records
// (a run finished meanwhile, the exit's save) reads them first: no save may
// write a history without them.
TEST(DataStores, AHeldLoadWaitsForItsStartButNotForAUse) {
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started ? "started" : "used first");
        Rig r;
        WriteRuns(r.dir.File("records.dat"), 3);
        std::atomic<bool> told{false};
        TDataStores& s = r.Open();
        // The second argument holds the load back until StartRecordsLoad or a first use.
        s.Load([&] { told = true; }, true);
        EXPECT_TRUE(s.RecordsLoading());
        // What is read is the file as it is at the start, not at Load.
        WriteRuns(r.dir.File("records.dat"), 5);
        if (started) {
            s.StartRecordsLoad();
            EXPECT_EQ(s.Records().Count(), 5);
        } else {
            // AddRun has to read the 5 stored runs before adding its own, which makes 6 on disk;
            // without that the save would leave 1.
            s.AddRun(FinishedRun());
            ASSERT_TRUE(s.WaitForSaves(std::chrono::seconds(10)));
            TRecordManager onDisk;
            onDisk.LoadFromFile(s.RecordLoc());
            EXPECT_EQ(onDisk.Count(), 6);
        }
        EXPECT_TRUE(told);
        EXPECT_FALSE(s.RecordsLoading());
        EXPECT_TRUE(r.problems.empty());
    }
}

TEST(DataStores, RunFinishedDuringTheLoadJoinsTheHistory) {
    Rig r;
    WriteRuns(r.dir.File("records.dat"), 3);
    TDataStoresOptions o;
    // The pause keeps the loader busy while AddRun is called.
    o.BeforeRecordsLoad = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    TDataStores& s = r.Open(std::move(o));
    s.Load();
    s.AddRun(FinishedRun());
    ASSERT_TRUE(s.WaitForSaves(std::chrono::seconds(10)));
    TRecordManager onDisk;
    onDisk.LoadFromFile(s.RecordLoc());
    ASSERT_EQ(onDisk.Count(), 4);
    EXPECT_EQ(onDisk.Dates(0), 40000.0);
}

TEST(DataStores, DamagedFilesAreSetAsideWithWhatWasReadKept) {
    struct Case {
        const char* file;
        TDataProblem::TFile kind;
    };
    for (const Case c :
         {Case{"menus.dat", TDataProblem::TFile::Menus}, Case{"records.dat", TDataProblem::TFile::Records}}) {
        SCOPED_TRACE(c.file);
        Rig r;
        const std::string path = r.dir.File(c.file);
        if (c.kind == TDataProblem::TFile::Menus)
            WriteMenus(path, 3);
        else
            WriteRuns(path, 3);
        const std::string damaged = CutLastEntry(path);
        TDataStores& s = r.Open();
        s.Load();
        // Records() also completes the background load, and with it the report of a damaged
        // records.dat, so the problem list can be checked only after this.
        const int32_t kept = c.kind == TDataProblem::TFile::Menus ? s.Menus().Count() : s.Records().Count();
        EXPECT_EQ(kept, 2);
        ASSERT_EQ(r.problems.size(), 1u);
        const TDataProblem& p = r.problems[0];
        EXPECT_EQ(p.File, c.kind);
        EXPECT_EQ(p.Action, TDataProblem::TAction::Load);
        EXPECT_EQ(p.Path, path);
        EXPECT_EQ(p.Kept, 2);
        EXPECT_FALSE(p.Blocked);
        EXPECT_FALSE(p.Cause.empty());
        ASSERT_FALSE(p.SetAsideAs.empty());
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(p.SetAsideAs.rfind(path + ".damaged-", 0), 0u);
        EXPECT_EQ(ReadAll(p.SetAsideAs), damaged);
        // The file was renamed, not copied, so its old name is free for the next save.
        EXPECT_FALSE(fs::exists(path));

        // Saving writes the kept entries anew, never over the set-aside file.
        s.SaveAll();
        EXPECT_EQ(ReadAll(p.SetAsideAs), damaged);
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(r.problems.size(), 1u);
    }
}

TEST(DataStores, AFileThatCannotBeSetAsideIsNeverWritten) {
    Rig r;
    WriteMenus(r.dir.File("menus.dat"), 3);
    WriteRuns(r.dir.File("records.dat"), 3);
    const std::string menus = CutLastEntry(r.dir.File("menus.dat"));
    const std::string records = CutLastEntry(r.dir.File("records.dat"));
    TDataStoresOptions o;
    // An empty result is how a set-aside function says the rename failed, which blocks the file.
    o.SetAside = [](const std::string&) { return std::string(); };
    TDataStores& s = r.Open(std::move(o));
    s.Load();
    // Menu changes are written at once after this, so the Add below really tries to save and has
    // to be stopped by the block.
    s.StartSaving();
    // Taking the records over reports their problem as the second one.
    EXPECT_EQ(s.Records().Count(), 2);
    ASSERT_EQ(r.problems.size(), 2u);
    for (const TDataProblem& p : r.problems) {
        EXPECT_TRUE(p.Blocked);
        EXPECT_TRUE(p.SetAsideAs.empty());
    }
    EXPECT_TRUE(s.MenusBlocked());
    EXPECT_TRUE(s.RecordsBlocked());

    // A finished run, a changed menu and the closing save all leave both files as they were.
    s.AddRun(FinishedRun());
    s.Menus().Add(CreateDefaultMenu());
    EXPECT_FALSE(s.SaveMenus());
    EXPECT_FALSE(s.SaveRecords());
    s.SaveAll();
    EXPECT_EQ(ReadAll(r.dir.File("menus.dat")), menus);
    EXPECT_EQ(ReadAll(r.dir.File("records.dat")), records);
    EXPECT_EQ(s.Records().Count(), 3) << "the run stays in memory";
    EXPECT_EQ(r.problems.size(), 2u) << "blocked saves are not failures to report again";
}

TEST(DataStores, ChangesAreSavedOnlyOnceSavingHasStarted) {
    Rig r;
    TDataStores& s = r.Open();
    s.Load();
    s.Menus().Add(CreateDefaultMenu());
    EXPECT_FALSE(fs::exists(s.MenuLoc())) << "start-up's default menu is not a change to save";
    // The listener hears of the change although nothing is written yet.
    EXPECT_EQ(r.menuChanges, 1);
    s.StartSaving();
    s.Menus().Add(CreateDefaultMenu());
    TMenuManager onDisk;
    onDisk.LoadFromFile(s.MenuLoc());
    // A save writes the whole store, so the menu added before StartSaving is in the file too.
    EXPECT_EQ(onDisk.Count(), 2);
}

TEST(DataStores, AFailedSaveIsReportedAndKeepsTheData) {
    Rig r;
    // A folder below a regular file can never be written.
    WriteAll(r.dir.File("file"), "x");
    // Creating a folder under a regular file fails for every user, root included, unlike a folder
    // with its permissions removed.
    TDataStores s({r.dir.File("file") + "/data"});
    std::vector<TDataProblem> problems;
    s.OnProblem = [&](const TDataProblem& p) { problems.push_back(p); };
    s.Load();
    s.Menus().Add(CreateDefaultMenu());
    s.Records().AddRecord(FinishedRun());
    s.SaveAll();
    // Menus are saved first, and their failure does not keep the records from being tried.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].File, TDataProblem::TFile::Menus);
    EXPECT_EQ(problems[1].File, TDataProblem::TFile::Records);
    for (const TDataProblem& p : problems) {
        EXPECT_EQ(p.Action, TDataProblem::TAction::Save);
        // Blocked marks a file that could not be set aside; a plain write error leaves it false.
        EXPECT_FALSE(p.Blocked);
        EXPECT_FALSE(p.Cause.empty());
    }
    EXPECT_EQ(s.Menus().Count(), 1);
    EXPECT_EQ(s.Records().Count(), 1);
}

TEST(DataStores, DestroyedDuringTheLoadWritesNothing) {
    Rig r;
    WriteRuns(r.dir.File("records.dat"), 3);
    const std::string before = ReadAll(r.dir.File("records.dat"));
    TDataStoresOptions o;
    o.BeforeRecordsLoad = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    // The 20 ms pause keeps the loader at work when Load returns, so the stores are destroyed in
    // the middle of it. The destructor must not save an empty history over the file.
    r.Open(std::move(o)).Load();
    r.stores.reset();
    EXPECT_EQ(ReadAll(r.dir.File("records.dat")), before);
}

TEST(SetAside, NamesTakenInTheSameSecondGetANumber) {
    TempFolder dir;
    const std::string path = dir.File("records.dat");
    // A fixed time makes all calls ask for the same name, whatever the clock does.
    const std::time_t now = 1765791000;
    const std::string base = SetAsideName(path, now);
    std::vector<std::string> got;
    for (int i = 0; i < 3; ++i) {
        WriteAll(path, "run " + std::to_string(i));
        got.push_back(SetAside(path, now));
    }
    EXPECT_EQ(got, (std::vector<std::string>{base, base + "-2", base + "-3"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadAll(got[i]), "run " + std::to_string(i));

    // A dangling symlink holds its name too: nothing is written through it.
    ASSERT_EQ(::symlink("/nonexistent/target", (base + "-4").c_str()), 0);
    WriteAll(path, "run 4");
    // The link makes -4 taken although its target does not exist. A check that follows links would
    // call the name free, so the next number is expected.
    EXPECT_EQ(SetAside(path, now), base + "-5");
}

TEST(SetAside, AFileThatCannotBeRenamedGivesAnEmptyName) {
    TempFolder dir;
    // The file does not exist, so the rename fails; the caller gets an empty name rather than an
    // exception.
    EXPECT_EQ(SetAside(dir.File("missing.dat")), "");
}

TEST(SetAside, NameCarriesTheLocalTime) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 15;
    t.tm_hour = 9;
    t.tm_min = 30;
    t.tm_sec = 5;
    // -1 lets mktime find out whether summer time applies, so the expected text holds in the local
    // zone, whichever it is.
    t.tm_isdst = -1;
    EXPECT_EQ(SetAsideName("/d/records.dat", std::mktime(&t)), "/d/records.dat.damaged-20261215-093005");
}

TEST(DataFolder, FromTheEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string folder;
    };
    const Case cases[] = {
        {"own folder first", {{"SORVENNA_DATA_DIR", "/own"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/own"},
        {"empty own folder is unset", {{"SORVENNA_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/sorvenna"},
        {"XDG data home", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/xdg/sorvenna"},
        {"relative XDG is ignored", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/sorvenna"},
        {"home only", {{"HOME", "/h"}}, "/h/.local/share/sorvenna"},
    };
    for (const Case& c : cases) {
        // Takes the place of the process environment. nullopt means unset and differs from an
        // empty value, which the second case needs.
        const TEnvironment env = [&](const std::string& name) -> std::optional<std::string> {
            const auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(DataFolder(env), c.folder) << c.name;
    }
}

TEST(DataStores, AFailedBackgroundSaveIsReportedOnTheCallersThread) {
    Rig r;
    WriteAll(r.dir.File("file"), "x");
    TDataStores s({r.dir.File("file") + "/data"});
    std::vector<TDataProblem> problems;
    std::atomic<int> told{0};
    s.OnProblem = [&](const TDataProblem& p) { problems.push_back(p); };
    s.OnBackgroundFailure = [&] { ++told; };
    s.Load();
    s.AddRun(FinishedRun());
    ASSERT_TRUE(s.WaitForSaves(std::chrono::seconds(10)));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(problems.empty()) << "nothing reported from the writer thread itself";
    // The failure is only queued until this call, which runs OnProblem on the calling thread.
    s.ReportBackgroundFailures();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Action, TDataProblem::TAction::Save);
    EXPECT_EQ(problems[0].File, TDataProblem::TFile::Records);
    EXPECT_EQ(s.Records().Count(), 1) << "the run stays in memory";
}

TEST(DataStores, WhatCannotBeSavedAtExitGoesToARescueFile) {
    Rig r;
    // The data folder cannot be written, so the rescue has to go elsewhere; the state folder is
    // pointed into the temporary folder to keep the test out of the user's own files.
    const std::string state = r.dir.File("state");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    WriteAll(r.dir.File("file"), "x");
    TDataStores s({r.dir.File("file") + "/data"});
    std::vector<TDataProblem> problems;
    s.OnProblem = [&](const TDataProblem& p) { problems.push_back(p); };
    s.Load();
    s.Menus().Add(CreateDefaultMenu());
    s.Records().AddRecord(FinishedRun());
    s.SaveAllForExit();
    ::unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(problems.size(), 2u);
    for (const TDataProblem& p : problems) {
        EXPECT_EQ(p.Action, TDataProblem::TAction::ExitSave);
        ASSERT_FALSE(p.RescuedTo.empty());
        EXPECT_EQ(p.RescuedTo.rfind(state + "/sorvenna/", 0), 0u) << p.RescuedTo;
    }
    TRecordManager rescued;
    // Problems come in saving order, so index 1 is the records.
    rescued.LoadFromFile(problems[1].RescuedTo);
    EXPECT_EQ(rescued.Count(), 1);
}

TEST(DataStores, ABlockedFileStaysAsItWasAtExitAndItsDataIsRescued) {
    Rig r;
    WriteRuns(r.dir.File("records.dat"), 3);
    const std::string damaged = CutLastEntry(r.dir.File("records.dat"));
    TDataStoresOptions o;
    o.SetAside = [](const std::string&) { return std::string(); };
    TDataStores& s = r.Open(std::move(o));
    s.Load();
    s.AddRun(FinishedRun());
    s.SaveAllForExit();
    EXPECT_EQ(ReadAll(r.dir.File("records.dat")), damaged);
    ASSERT_FALSE(r.problems.empty());
    const TDataProblem& last = r.problems.back();
    EXPECT_TRUE(last.Blocked);
    ASSERT_FALSE(last.RescuedTo.empty());
    // The folder itself is writable here, so the rescue file lies beside the blocked one.
    EXPECT_EQ(last.RescuedTo.rfind(r.dir.File("records.dat.unsaved-"), 0), 0u);
    TRecordManager rescued;
    rescued.LoadFromFile(last.RescuedTo);
    EXPECT_EQ(rescued.Count(), 3) << "the two runs read in full and the new one";
}

TEST(DataStores, RunsAddedBehindTheStoresBackAreSavedToo) {
    Rig r;
    TDataStores& s = r.Open();
    s.Load();
    // The save started by the next AddRun has to carry this run too, not just its own.
    s.Records().AddRecord(FinishedRun(), 40000.0);  // not through AddRun
    s.AddRun(FinishedRun());
    ASSERT_TRUE(s.WaitForSaves(std::chrono::seconds(10)));
    TRecordManager onDisk;
    onDisk.LoadFromFile(s.RecordLoc());
    EXPECT_EQ(onDisk.Count(), 2);
}

// A save made before the loaded history is taken over takes it over first:
// it never writes an empty history over the file.
TEST(DataStores, ASaveBeforeTheLoadIsTakenOverKeepsTheHistory) {
    const struct Case {
        const char* what;
        std::function<void(TDataStores&)> save;
    } cases[] = {
        {"SaveRecords", [](TDataStores& s) { EXPECT_TRUE(s.SaveRecords()); }},
        {"SaveAllForExit", [](TDataStores& s) { s.SaveAllForExit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        WriteRuns(r.dir.File("records.dat"), 3);
        TDataStores& s = r.Open();
        s.Load();
        // The flag stays up until the history is taken over, even if the loader thread has
        // finished, so this holds whatever the timing.
        ASSERT_TRUE(s.RecordsLoading());
        c.save(s);
        EXPECT_EQ(RunsIn(s.RecordLoc()), 3);
        EXPECT_EQ(s.Records().Count(), 3);
        EXPECT_TRUE(r.problems.empty());
    }
}

// The exit does not wait for a disk that hangs: it saves the newest history
// itself at once, and drops the image waiting behind the hung save, which
// would otherwise be written over it once the disk came back.
TEST(DataStores, TheExitLeavesASaveHangingOnTheDiskBehind) {
    Rig r;
    HungDisk disk("sync");
    TDataStoresOptions o;
    // No waiting for the background writer: with it hung, the exit must go on by itself.
    o.ExitWait = 0ms;
    TDataStores& s = r.Open(std::move(o));
    s.Load();
    s.AddRun(FinishedRun());  // the writer takes it and hangs before its rename
    // Without this the second run could be queued before the writer took the first, and no image
    // would be waiting behind the hung one.
    ASSERT_TRUE(disk.WaitUntilHeld());
    s.AddRun(FinishedRun());                        // waits behind it
    s.Records().AddRecord(FinishedRun(), 40000.0);  // newer than both

    // Run on another thread so that a hanging exit fails the test after kCap instead of blocking
    // it.
    auto exit = std::async(std::launch::async, [&] { s.SaveAllForExit(); });
    if (exit.wait_for(HungDisk::kCap) != std::future_status::ready) {
        // The disk must be let go first: exit.wait() would not return while the exit still waits
        // for the hung save.
        disk.Release();
        exit.wait();
        FAIL() << "the exit waited for the hung disk";
    }
    exit.get();
    // Both runs from AddRun and the one added directly, read while the first save is still held.
    EXPECT_EQ(RunsIn(s.RecordLoc()), 3);
    EXPECT_TRUE(r.problems.empty());

    // The disk comes back: the save it held is withdrawn, not written over the exit's.
    disk.Release();
    ASSERT_TRUE(s.WaitForSaves(HungDisk::kCap));
    // The held save stopped before its rename, the step that replaces the file, so no rename on
    // that thread means it gave up.
    EXPECT_EQ(disk.HeldThreadSteps("rename"), 0) << "the abandoned save replaced the file after the exit";
    EXPECT_EQ(RunsIn(s.RecordLoc()), 3);
    EXPECT_TRUE(r.problems.empty()) << "a withdrawn save is no failure";
}

// A background save that failed and that the window has not told yet is told
// by the exit.
TEST(DataStores, TheExitTellsTheBackgroundFailuresNotYetTold) {
    Rig r;
    TDataStores& s = r.Open();
    s.Load();
    {
        // Fails the write step on every thread but the test's, so the background save breaks while
        // the exit's save, made on this thread, goes through.
        StepHookScope failing([test = std::this_thread::get_id()](const char* step) {
            if (std::this_thread::get_id() != test && std::string(step) == "write") throw EWriteError("injected");
        });
        s.AddRun(FinishedRun());
        // Waits inside the block, so the hook is still in place when the writer reaches the write
        // step.
        ASSERT_TRUE(s.WaitForSaves(10s));
    }
    EXPECT_TRUE(r.problems.empty());
    s.SaveAllForExit();
    ASSERT_EQ(r.problems.size(), 1u);
    const TDataProblem& p = r.problems[0];
    EXPECT_EQ(p.File, TDataProblem::TFile::Records);
    // Save, not ExitSave: the report is about the earlier background save, since the exit's own
    // one succeeded.
    EXPECT_EQ(p.Action, TDataProblem::TAction::Save);
    EXPECT_EQ(p.Path, s.RecordLoc());
    EXPECT_EQ(p.Cause, "injected");
    EXPECT_EQ(RunsIn(s.RecordLoc()), 1) << "the exit's own save";
}
