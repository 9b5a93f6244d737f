// Two computers, one learner: a data folder kept in step by a sync engine.
// Real folders throughout: conflict copies made under the engines' names,
// records.dat and menus.dat replaced from outside while the stores run, and
// two stores on two folders with a sync engine of the test's own between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "ConflictCopies.h"
#include "Cp932.h"
#include "DataMerge.h"
#include "DataStores.h"
#include "DataFileError.h"
#include "Errors.h"
#include "LearnerSession.h"
#include "Profiles.h"
#include "store_support.h"
#include "stores_rig.h"

namespace fs = std::filesystem;
using stores_rig::ReadAll;
using stores_rig::TempFolder;
using stores_rig::WriteAll;

namespace {

// Run n: the default menu, questions and answers of its own, dated n hours
// after a fixed day (so date order is n's order).
TTestRecord RunNo(int n) {
    TTestRecord r = stores_rig::FinishedRun();
    for (int q = 0; q < r.NumRecords(); ++q) {
        r.SetCorrects(q, (q * 5 + n) % r.Menu()->NumChords());
        r.SetAnswers(q, (q * 7 + n) % r.Menu()->NumAnswers());
    }
    return r;
}
TDateTime DateOf(int n) { return 46000.0 + n / 24.0; }

void WriteRuns(const std::string& path, const std::vector<int>& runs) {
    TRecordManager store;
    for (int n : runs) store.AddRecord(RunNo(n), DateOf(n));
    store.SaveToFile(path);
}

// The runs of a file or a store as their numbers (-1: a run that is none of them).
std::vector<int> Numbers(const TRecordManager& store) {
    std::vector<int> numbers;
    for (int32_t i = 0; i < store.Count(); ++i) {
        int found = -1;
        for (int n = 0; n < 200 && found < 0; ++n)
            if (store.Dates(i) == DateOf(n)) found = n;
        numbers.push_back(found);
    }
    return numbers;
}
std::vector<int> RunsIn(const std::string& path) {
    TRecordManager store;
    store.LoadFromFile(path);
    return Numbers(store);
}

// Replaces path as a sync engine does: a new file renamed over it.
void Replace(const std::string& path, const std::function<void(const std::string&)>& write) {
    const std::string temp = path + ".syncing";
    write(temp);
    fs::rename(temp, path);
}

// The names in folder and in its merged/, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

const char* const kSyncthing = "records.sync-conflict-20261217-101010-ABCDEFG.dat";
const char* const kNextcloud = "records (conflicted copy 2026-12-17 101010).dat";
const char* const kDropbox = "records (laptop's conflicted copy 2026-12-17).dat";

}  // namespace

TEST(ConflictNames, TheEnginesNamesAndNothingElse) {
    using E = TConflictCopy::TEngine;
    struct Case {
        const char* name;
        const char* original;  // null: no conflict copy
        E engine;
        const char* device;
    };
    const Case cases[] = {
        {kSyncthing, "records.dat", E::Syncthing, "ABCDEFG"},
        {kNextcloud, "records.dat", E::Nextcloud, ""},
        {kDropbox, "records.dat", E::Dropbox, "laptop"},
        {"records.sync-conflict-20261217-101010.dat", "records.dat", E::Syncthing, ""},  // older Syncthing
        {"menus.sync-conflict-20270101-000000-Z9Z9Z9Z.dat", "menus.dat", E::Syncthing, "Z9Z9Z9Z"},
        {"records (conflicted copy mama 2026-12-17 101010).dat", "records.dat", E::Nextcloud, "mama"},
        {"records (Mum’s MacBook's conflicted copy 2026-12-17 (2)).dat", "records.dat", E::Dropbox, "Mum’s MacBook"},
        {"records (ノートＰＣ’s conflicted copy 2026-12-17).dat", "records.dat", E::Dropbox, "ノートＰＣ"},
        {"records (desk-1 (old)'s conflicted copy 2026-12-17).dat", "records.dat", E::Dropbox, "desk-1 (old)"},
        {"records_conflict-20261217-101010.dat", "records.dat", E::OwnCloud, ""},
        {"learners.sync-conflict-20261217-101010-ABCDEFG.txt", "learners.txt", E::Syncthing, "ABCDEFG"},
        {"last-learner (conflicted copy 2026-12-17 101010).txt", "last-learner.txt", E::Nextcloud, ""},
        {"config (tablet's conflicted copy 2026-12-17).ini", "config.ini", E::Dropbox, "tablet"},
        // A copy of a copy.
        {"records.sync-conflict-20261217-101010-AAAAAAA.sync-conflict-20261218-090000-BBBBBBB.dat", "records.dat",
         E::Syncthing, "AAAAAAA"},
        // Names that only look like one.
        {"records.dat", nullptr},
        {"records.dat.bak", nullptr},
        {"records.dat.damaged-20261215-093000", nullptr},
        {"records.dat.unsaved-20261215-093000", nullptr},
        {"records (copy).dat", nullptr},
        {"records (conflicted copy 2026-12-17).dat", nullptr},  // Nextcloud always has the time
        {"records (laptop's conflicted copy).dat", nullptr},    // Dropbox always has the date
        {"records.sync-conflict-2026-ABCDEFG.dat", nullptr},    // not its date
        {"records.sync-conflict-20261217-101010-ABC DEF.dat", nullptr},
        {"records.sync-conflict-20261217-101010-ABCDEFG.dat.tmp", nullptr},
        {".syncthing.records.dat.tmp", nullptr},
        {"Records.sync-conflict-20261217-101010-ABCDEFG.dat", nullptr},  // not the program's file
        {"scores.sync-conflict-20261217-101010-ABCDEFG.dat", nullptr},
        {"records.sync-conflict-20261217-101010-ABCDEFG.txt", nullptr},  // another extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto copy = ConflictCopyOf(c.name);
        ASSERT_EQ(copy.has_value(), c.original != nullptr);
        if (!copy) continue;
        EXPECT_EQ(copy->Original, c.original);
        EXPECT_EQ(copy->Engine, c.engine);
        EXPECT_EQ(copy->Device, c.device);
    }
}

TEST(ConflictNames, MovedIntoMergedNeverOverAnotherFile) {
    TempFolder dir;
    const std::string copy = dir.File(kSyncthing);
    fs::create_directories(dir.Path / "merged");
    WriteAll((dir.Path / "merged" / kSyncthing).string(), "an earlier copy");
    WriteAll((dir.Path / "merged" / "records.sync-conflict-20261217-101010-ABCDEFG-2.dat").string(), "another");
    WriteAll(copy, "this copy");
    const std::string to = MoveToMerged(copy);
    EXPECT_EQ(to, (dir.Path / "merged" / "records.sync-conflict-20261217-101010-ABCDEFG-3.dat").string());
    EXPECT_EQ(ReadAll(to), "this copy");
    EXPECT_EQ(ReadAll((dir.Path / "merged" / kSyncthing).string()), "an earlier copy");
    EXPECT_FALSE(fs::exists(copy));

    // merged taken by a file: the copy stays, and the error says why.
    TempFolder other;
    WriteAll(other.File("merged"), "");
    WriteAll(other.File(kDropbox), "kept");
    EXPECT_THROW(MoveToMerged(other.File(kDropbox)), EWriteError);
    EXPECT_EQ(ReadAll(other.File(kDropbox)), "kept");
}

TEST(MenuMerge, SameTitleOtherChordsKeptUnderAMarkedTitle) {
    auto menu = [](const char* title, std::vector<int32_t> notes) {
        auto m = std::make_unique<TTrainingMenu>();
        m->SetText(Utf8ToCp932(title));
        m->SetLen(4);
        m->AddChord(notes, "C");
        return m;
    };
    TMenuManager ours, theirs;
    ours.Add(menu("三和音", {60, 64, 67}));
    ours.Add(menu("二和音", {60, 64}));
    theirs.Add(menu("三和音", {60, 63, 67}));  // same title, other chords
    theirs.Add(menu("二和音", {60, 64}));      // the same menu
    theirs.Add(menu("新しい", {62}));
    theirs.Add(menu("三和音", {60, 63, 67}));  // twice: added once
    const MergeCounts counts = MergeMenusInto(ours, theirs);
    EXPECT_EQ(counts.fromB, 2);
    EXPECT_EQ(counts.duplicates, 2);
    ASSERT_EQ(ours.Count(), 4);
    EXPECT_EQ(Cp932ToUtf8(ours.Menus(2).Text()), "三和音（別のコンピューター）");
    EXPECT_EQ(ours.Menus(2).GetChords(0), (TChord{60, 63, 67}));
    EXPECT_EQ(Cp932ToUtf8(ours.Menus(3).Text()), "新しい");

    // The other computer marked ours the same way: merging back adds nothing,
    // so two computers that merge each other's menus settle.
    TMenuManager back;
    back.Add(menu("三和音", {60, 63, 67}));
    back.Add(menu("三和音（別のコンピューター）", {60, 64, 67}));
    EXPECT_EQ(MergeMenusInto(ours, back).fromB, 0);
    // A third version of the title gets the next free mark.
    TMenuManager third;
    third.Add(menu("三和音", {48, 52, 55}));
    EXPECT_EQ(MergeMenusInto(ours, third).fromB, 1);
    EXPECT_EQ(Cp932ToUtf8(ours.Menus(4).Text()), "三和音（別のコンピューター 2）");
}

namespace {

// The stores over a temporary folder, the way the session runs them, with
// the writer's news handed over by hand (as the window's event loop would).
struct SyncRig : stores_rig::Rig {
    std::vector<TSyncNews> news;
    TDataStores& Start() {
        TDataStores& s = Open();
        s.SetOnSyncNews([this](const TSyncNews& n) { news.push_back(n); });
        s.Load();
        s.StartSaving();
        s.CheckSync();  // as the session opens a learner
        s.Records();
        return s;
    }
    // What the window's watcher and event loop do after a change.
    void Settle() {
        for (int round = 0; round < 8; ++round) {
            stores->WaitForSaves(std::chrono::seconds(10));
            stores->ReportBackgroundFailures();
            stores->CheckSync();
            if (!stores->SyncReading()) break;
            stores->FinishSync();
        }
        stores->WaitForSaves(std::chrono::seconds(10));
        stores->ReportBackgroundFailures();
    }
    int32_t NewRuns() const {
        int32_t n = 0;
        for (const TSyncNews& x : news) n += x.Runs;
        return n;
    }
};

}  // namespace

TEST(SyncStores, ConflictCopiesOfTheThreeEnginesJoinTheHistoryAndGoAside) {
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1, 2, 4});
    // Each computer's runs: some already here, some new; one copy adds nothing.
    WriteRuns(rig.dir.File(kSyncthing), {1, 2, 3});
    WriteRuns(rig.dir.File(kNextcloud), {2, 5, 6});
    WriteRuns(rig.dir.File(kDropbox), {1, 4});
    const std::string copies[] = {ReadAll(rig.dir.File(kSyncthing)), ReadAll(rig.dir.File(kNextcloud)),
                                  ReadAll(rig.dir.File(kDropbox))};
    TDataStores& stores = rig.Start();
    rig.Settle();

    EXPECT_EQ(Numbers(stores.Records()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rig.NewRuns(), 3);
    EXPECT_TRUE(rig.problems.empty());
    // Nothing deleted: every copy, byte for byte, in merged/.
    EXPECT_EQ(Names(rig.dir.Path), (std::vector<std::string>{"merged/records (conflicted copy 2026-12-17 101010).dat",
                                                             "merged/records (laptop's conflicted copy 2026-12-17).dat",
                                                             std::string("merged/") + kSyncthing, "records.dat"}));
    EXPECT_EQ(ReadAll((rig.dir.Path / "merged" / kSyncthing).string()), copies[0]);
    EXPECT_EQ(ReadAll((rig.dir.Path / "merged" / kNextcloud).string()), copies[1]);
    EXPECT_EQ(ReadAll((rig.dir.Path / "merged" / kDropbox).string()), copies[2]);

    // The image the next run is saved from holds them too.
    stores.AddRun(RunNo(7), DateOf(7));
    rig.Settle();
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(SyncStores, ACopyWhoseRunsAreAllHereIsOnlyMovedAside) {
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1, 2, 3});
    WriteRuns(rig.dir.File(kSyncthing), {3, 1});
    const std::string before = ReadAll(rig.dir.File("records.dat"));
    const TFileIdentity file = FileIdentityOf(rig.dir.File("records.dat"));
    rig.Start();
    rig.Settle();
    EXPECT_EQ(FileIdentityOf(rig.dir.File("records.dat")), file);  // not written again
    EXPECT_EQ(ReadAll(rig.dir.File("records.dat")), before);
    EXPECT_TRUE(fs::exists(rig.dir.Path / "merged" / kSyncthing));
    EXPECT_EQ(rig.NewRuns(), 0);
}

TEST(SyncStores, DamagedCopiesGoAsideSaidAndLoseNothing) {
    using namespace store_support;
    // The runs of a copy as the file stores them, to cut and spoil.
    std::vector<Bytes> parts{Builder().I32(4).b};
    for (int n : {10, 11, 12, 13}) parts.push_back(Builder().F64(DateOf(n)).Add(StreamForm(RunNo(n))).b);
    std::vector<size_t> cuts;
    const Bytes whole = Deflate(parts, Ending::Open, &cuts);
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cuts[3] + (cuts[4] - cuts[3]) / 2));
    Bytes garbage = Deflate(parts, Ending::Garbage);
    // A bomb: one run, then gigabytes of zeros where the stream should end.
    Bytes head = Builder().I32(1).F64(DateOf(10)).Add(StreamForm(RunNo(10))).b;
    const Bytes bomb = DeflateRepeated(head, Bytes(1024, 0), uint64_t{4} << 20);
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<int> kept;  // the copy's runs that join
    };
    const std::vector<Case> cases = {
        {"cut inside its fourth run", cut, {10, 11, 12}},
        {"a damaged end", garbage, {10, 11, 12, 13}},
        {"a decompression bomb", bomb, {10}},
        {"not zlib at all", Bytes{'h', 'e', 'l', 'l', 'o'}, {}},
        {"empty", Bytes{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        WriteRuns(rig.dir.File("records.dat"), {1, 2});
        WriteFile(rig.dir.File(kNextcloud), c.bytes);
        TDataStores& stores = rig.Start();
        rig.Settle();
        std::vector<int> expected = {1, 2};
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        EXPECT_EQ(Numbers(stores.Records()), expected);
        EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), expected);
        ASSERT_EQ(rig.problems.size(), 1u);
        const TDataProblem& p = rig.problems[0];
        EXPECT_EQ(p.Path, rig.dir.File(kNextcloud));
        EXPECT_EQ(p.Action, TDataProblem::TAction::Load);
        EXPECT_EQ(p.Kept.value_or(0), static_cast<int32_t>(c.kept.size()));
        EXPECT_FALSE(p.Cause.empty());
        EXPECT_EQ(p.SetAsideAs, (rig.dir.Path / "merged" / kNextcloud).string());
        EXPECT_EQ(ReadFile(p.SetAsideAs), c.bytes);
        EXPECT_FALSE(fs::exists(rig.dir.File(kNextcloud)));
    }
}

TEST(SyncStores, ALookWhileAMessageIsShownTakesNoCopyTwice) {
    // A message box runs the event loop: the watcher may look again while a
    // damaged copy is being said, before the good copy's save has landed.
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1});
    WriteRuns(rig.dir.File(kSyncthing), {2});
    WriteAll(rig.dir.File(kDropbox), "damaged");
    TDataStores& stores = rig.Open();
    bool readAgain = false;
    stores.OnProblem = [&](const TDataProblem& p) {
        rig.problems.push_back(p);
        stores.CheckSync();
        readAgain = readAgain || stores.SyncReading();
        stores.FinishSync();
    };
    stores.Load();
    stores.StartSaving();
    stores.CheckSync();
    stores.Records();
    rig.Settle();
    ASSERT_EQ(rig.problems.size(), 1u);
    EXPECT_EQ(rig.problems[0].Path, rig.dir.File(kDropbox));
    // The good copy stays with the first merge until its save has landed.
    EXPECT_FALSE(readAgain);
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2}));
    EXPECT_EQ(Names(rig.dir.Path), (std::vector<std::string>{std::string("merged/") + kDropbox,
                                                             std::string("merged/") + kSyncthing, "records.dat"}));
}

TEST(SyncStores, RecordsReplacedBetweenTwoRunsKeepsBothSides) {
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1, 2});
    TDataStores& stores = rig.Start();
    bool told = false;
    stores.OnBackgroundFailure = [&] { told = true; };
    stores.AddRun(RunNo(5), DateOf(5));
    ASSERT_TRUE(stores.WaitForSaves(std::chrono::seconds(10)));
    // The other computer's runs arrive: its history knew only 1 and 2.
    Replace(rig.dir.File("records.dat"), [](const std::string& p) { WriteRuns(p, {1, 2, 3, 4}); });
    // The next run's save finds the file changed and stands back ...
    stores.AddRun(RunNo(6), DateOf(6));
    ASSERT_TRUE(stores.WaitForSaves(std::chrono::seconds(10)));
    EXPECT_TRUE(told);
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2, 3, 4}));
    // ... and once the owner hears of it, both sides' runs are kept.
    rig.Settle();
    EXPECT_EQ(Numbers(stores.Records()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rig.NewRuns(), 2);
}

TEST(SyncStores, AFileThatHoldsEverythingAlreadyIsNotWrittenBack) {
    // Two computers saving after every arrival would pass the file to and fro forever.
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1, 2});
    TDataStores& stores = rig.Start();
    Replace(rig.dir.File("records.dat"), [](const std::string& p) { WriteRuns(p, {1, 2, 3}); });
    const TFileIdentity theirs = FileIdentityOf(rig.dir.File("records.dat"));
    rig.Settle();
    EXPECT_EQ(Numbers(stores.Records()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FileIdentityOf(rig.dir.File("records.dat")), theirs);
    // Known now: the next run is saved over it without another merge.
    stores.AddRun(RunNo(4), DateOf(4));
    rig.Settle();
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2, 3, 4}));
}

TEST(SyncStores, RunsFinishedWhileTheCopyIsReadFollowIt) {
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1, 2});
    WriteRuns(rig.dir.File(kDropbox), {3});
    TDataStores& stores = rig.Open();
    std::vector<std::function<void()>> posted;
    std::mutex lock;
    stores.Post = [&](std::function<void()> job) {
        std::lock_guard g(lock);
        posted.push_back(std::move(job));
    };
    stores.Load();
    stores.StartSaving();
    stores.CheckSync();  // waits for the records
    stores.Records();    // which start the reading of the copy
    ASSERT_TRUE(stores.SyncReading());
    stores.AddRun(RunNo(9), DateOf(9));
    stores.FinishSync();
    // The posted merge finds nothing left to do.
    for (auto& job : posted) job();
    EXPECT_EQ(Numbers(stores.Records()), (std::vector<int>{1, 2, 3, 9}));
    rig.Settle();
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2, 3, 9}));
}

TEST(SyncStores, RecordsDamagedOnDiskGoAsideAndTheHistoryIsSavedBack) {
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1, 2});
    TDataStores& stores = rig.Start();
    Replace(rig.dir.File("records.dat"), [](const std::string& p) { WriteAll(p, "not records"); });
    rig.Settle();
    ASSERT_EQ(rig.problems.size(), 1u);
    EXPECT_EQ(rig.problems[0].Path, rig.dir.File("records.dat"));
    ASSERT_FALSE(rig.problems[0].SetAsideAs.empty());
    EXPECT_EQ(ReadAll(rig.problems[0].SetAsideAs), "not records");
    EXPECT_EQ(Numbers(stores.Records()), (std::vector<int>{1, 2}));
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2}));
}

TEST(SyncStores, MenusFromTheOtherComputerAreKeptAndTheirsNeverWrittenOver) {
    auto menu = [](const char* title, int32_t root) {
        auto m = std::make_unique<TTrainingMenu>();
        m->SetText(Utf8ToCp932(title));
        m->SetLen(3);
        m->AddChord({root, root + 4, root + 7}, "C");
        return m;
    };
    SyncRig rig;
    {
        TMenuManager m;
        m.Add(menu("三和音", 60));
        m.SaveToFile(rig.dir.File("menus.dat"));
    }
    TDataStores& stores = rig.Start();
    // The other computer's menus.dat: the same title with other chords, and one more.
    Replace(rig.dir.File("menus.dat"), [&](const std::string& p) {
        TMenuManager m;
        m.Add(menu("三和音", 62));
        m.Add(menu("その他", 65));
        m.SaveToFile(p);
    });
    const std::string theirs = ReadAll(rig.dir.File("menus.dat"));
    // A menu made here meanwhile is not saved over their file ...
    stores.Menus().Add(menu("ここで", 67));
    EXPECT_EQ(ReadAll(rig.dir.File("menus.dat")), theirs);
    // ... but after the merge, with theirs.
    rig.Settle();
    TMenuManager onDisk;
    onDisk.LoadFromFile(rig.dir.File("menus.dat"));
    std::vector<std::string> titles;
    for (int32_t i = 0; i < onDisk.Count(); ++i) titles.push_back(Cp932ToUtf8(onDisk.Menus(i).Text()));
    EXPECT_EQ(titles, (std::vector<std::string>{"三和音", "ここで", "三和音（別のコンピューター）", "その他"}));
    EXPECT_EQ(onDisk.Menus(2).GetChords(0), (TChord{62, 66, 69}));
    int32_t menus = 0;
    for (const TSyncNews& n : rig.news) menus += n.Menus;
    EXPECT_EQ(menus, 2);

    // A conflict copy of menus.dat joins the same way and goes aside.
    const std::string copy = rig.dir.File("menus.sync-conflict-20261217-101010-ABCDEFG.dat");
    {
        TMenuManager m;
        m.Add(menu("三和音", 60));
        m.Add(menu("もう一つ", 69));
        m.SaveToFile(copy);
    }
    stores.CheckSync();
    rig.Settle();
    EXPECT_EQ(stores.Menus().Count(), 5);
    EXPECT_EQ(Cp932ToUtf8(stores.Menus().Menus(4).Text()), "もう一つ");
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(rig.dir.Path / "merged" / fs::path(copy).filename()));
}

TEST(SyncStores, TheExitMergesWhatArrivedBeforeItsLastSave) {
    SyncRig rig;
    WriteRuns(rig.dir.File("records.dat"), {1});
    TDataStores& stores = rig.Start();
    stores.AddRun(RunNo(2), DateOf(2));
    stores.WaitForSaves(std::chrono::seconds(10));
    Replace(rig.dir.File("records.dat"), [](const std::string& p) { WriteRuns(p, {1, 3}); });
    WriteRuns(rig.dir.File(kSyncthing), {4});
    stores.SaveAllForExit();
    EXPECT_EQ(RunsIn(rig.dir.File("records.dat")), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(fs::exists(rig.dir.Path / "merged" / kSyncthing));
    EXPECT_TRUE(rig.problems.empty());
}

TEST(SyncStores, ConfigCopiesGoAsideAndTheCurrentOneIsKept) {
    SyncRig rig;
    WriteAll(rig.dir.File("config.ini"), "[a]\nfeedback=true\n");
    WriteAll(rig.dir.File("config (conflicted copy 2026-12-17 101010).ini"), "[a]\nfeedback=false\n");
    rig.Start();
    rig.Settle();
    EXPECT_EQ(ReadAll(rig.dir.File("config.ini")), "[a]\nfeedback=true\n");
    EXPECT_EQ(ReadAll((rig.dir.Path / "merged" / "config (conflicted copy 2026-12-17 101010).ini").string()),
              "[a]\nfeedback=false\n");
}

TEST(SyncLearners, NamesFromTheOtherComputerJoinTheList) {
    TempFolder dir;
    WriteAll(dir.File("learners.txt"), "ママ\nたろう\n");
    TProfiles profiles(dir.Path.string());
    // The other computer added はなこ and knows nothing of たろう; its first
    // learner has another name there.
    Replace(dir.File("learners.txt"), [](const std::string& p) { WriteAll(p, "お母さん\nはなこ\n"); });
    EXPECT_EQ(profiles.MergeFromDisk(), (std::vector<std::string>{"はなこ"}));
    EXPECT_EQ(profiles.Names(), (std::vector<std::string>{"ママ", "たろう", "はなこ"}));
    EXPECT_EQ(ReadAll(dir.File("learners.txt")), "ママ\nたろう\nはなこ\n");
    // Unchanged since: nothing to do; and a list holding all of ours is not written back.
    EXPECT_TRUE(profiles.MergeFromDisk().empty());
    Replace(dir.File("learners.txt"), [](const std::string& p) { WriteAll(p, "ママ\nはなこ\nたろう\nじろう\n"); });
    const TFileIdentity theirs = FileIdentityOf(dir.File("learners.txt"));
    EXPECT_EQ(profiles.MergeFromDisk(), (std::vector<std::string>{"じろう"}));
    EXPECT_EQ(FileIdentityOf(dir.File("learners.txt")), theirs);
    // Adding a learner merges first, so the other computer's names stay.
    Replace(dir.File("learners.txt"),
            [](const std::string& p) { WriteAll(p, "ママ\nはなこ\nたろう\nじろう\nさぶろう\n"); });
    profiles.Add("しろう");
    EXPECT_EQ(ReadAll(dir.File("learners.txt")), "ママ\nたろう\nはなこ\nじろう\nさぶろう\nしろう\n");
}

TEST(SyncLearners, TheSessionMergesCopiesOfTheListAndSetsAsideTheRest) {
    TempFolder dir;
    WriteAll(dir.File("learners.txt"), "ママ\nたろう\n");
    WriteAll(dir.File("learners.sync-conflict-20261217-101010-ABCDEFG.txt"), "ママ\nはなこ\n");
    WriteAll(dir.File("last-learner (conflicted copy 2026-12-17 101010).txt"), "はなこ\n");
    WriteAll(dir.File("learners (laptop's conflicted copy 2026-12-17).txt"), "ママ\n/bad\n");
    TLearnerSessionOptions o;
    o.DataFolder = dir.Path.string();
    TLearnerSession session(o);
    std::vector<TDataProblem> problems;
    std::vector<TSyncNews> told;
    TSubscriptions listening;
    listening += session.OnProblem.Subscribe([&](const TDataProblem& p) { problems.push_back(p); });
    listening += session.OnSyncNews.Subscribe([&](const TSyncNews& n) { told.push_back(n); });
    session.Open();
    const TSyncNews news = session.CheckSync();
    EXPECT_EQ(news.Learners, (std::vector<std::string>{"はなこ"}));
    // The listeners hear the same, once.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Learners, news.Learners);
    EXPECT_EQ(told[0].Copies, news.Copies);
    EXPECT_EQ(session.Learners(), (std::vector<std::string>{"ママ", "たろう", "はなこ"}));
    EXPECT_EQ(Names(dir.Path), (std::vector<std::string>{"last-learner.txt", "learners.txt",
                                                         "merged/last-learner (conflicted copy 2026-12-17 101010).txt",
                                                         "merged/learners (laptop's conflicted copy 2026-12-17).txt",
                                                         "merged/learners.sync-conflict-20261217-101010-ABCDEFG.txt"}));
    ASSERT_EQ(problems.size(), 1u);  // the copy that cannot be read, said and moved aside
    EXPECT_NE(problems[0].Cause.find("merged/learners (laptop's"), std::string::npos) << problems[0].Cause;
    session.Close();
}

namespace {

// Two computers' data folders and a sync engine between them that behaves as
// Syncthing does: a file changed (or removed) on one side only is changed
// (or removed) on the other, a new one written beside and renamed into
// place; changed on both, the first side's version is kept and the second's
// becomes a conflict copy on both sides.
class TSyncEngine {
public:
    TSyncEngine(fs::path a, fs::path b) : FA(std::move(a)), FB(std::move(b)) { Exchange(); }

    void Exchange() {
        std::set<std::string> names;
        for (const auto& [name, bytes] : FLast) names.insert(name);
        for (const fs::path& side : {FA, FB})
            for (const auto& e : fs::directory_iterator(side))
                if (e.is_regular_file() && !e.path().filename().string().starts_with("."))
                    names.insert(e.path().filename().string());
        for (const std::string& name : names) {
            const TContent a = Read(FA / name), b = Read(FB / name);
            const TContent last = FLast.count(name) ? FLast[name] : TContent{};
            if (a == b) {
                FLast[name] = a;
            } else if (b == last) {
                Put(FB / name, a);
                FLast[name] = a;
            } else if (a == last) {
                Put(FA / name, b);
                FLast[name] = b;
            } else if (a && b) {
                const fs::path stem = fs::path(name).stem(), ext = fs::path(name).extension();
                const std::string conflict = stem.string() + ".sync-conflict-2026121" + std::to_string(++FConflicts) +
                                             "-101010-BBBBBBB" + ext.string();
                Put(FA / conflict, b);
                Put(FB / conflict, b);
                Put(FB / name, a);
                FLast[name] = a;
                FLast[conflict] = b;
            } else {  // changed on one side, removed on the other: kept
                Put(FA / name, a ? a : b);
                Put(FB / name, a ? a : b);
                FLast[name] = a ? a : b;
            }
        }
    }
    int Conflicts() const { return FConflicts; }

private:
    using TContent = std::optional<std::string>;
    static TContent Read(const fs::path& p) {
        if (!fs::exists(p)) return std::nullopt;
        return ReadAll(p.string());
    }
    static void Put(const fs::path& p, const TContent& bytes) {
        if (!bytes) {
            fs::remove(p);
            return;
        }
        Replace(p.string(), [&](const std::string& temp) { WriteAll(temp, *bytes); });
    }
    fs::path FA, FB;
    std::map<std::string, TContent> FLast;
    int FConflicts = 0;
};

}  // namespace

TEST(SyncStores, TwoComputersTrainingAtOnceLoseNothingAndSettle) {
    SyncRig a, b;
    WriteRuns(a.dir.File("records.dat"), {1});
    TSyncEngine engine(a.dir.Path, b.dir.Path);
    TDataStores& first = a.Start();
    TDataStores& second = b.Start();
    auto settle = [&] {
        for (int round = 0; round < 6; ++round) {
            a.Settle();
            b.Settle();
            engine.Exchange();
        }
    };
    // Both train before the folders meet: a conflict.
    first.AddRun(RunNo(2), DateOf(2));
    second.AddRun(RunNo(3), DateOf(3));
    second.AddRun(RunNo(4), DateOf(4));
    a.Settle();
    b.Settle();
    engine.Exchange();
    EXPECT_EQ(engine.Conflicts(), 1);
    settle();
    // Then one trains while the other's file arrives.
    first.AddRun(RunNo(5), DateOf(5));
    engine.Exchange();
    second.AddRun(RunNo(6), DateOf(6));
    settle();
    const std::vector<int> all = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Numbers(first.Records()), all);
    EXPECT_EQ(Numbers(second.Records()), all);
    EXPECT_EQ(RunsIn(a.dir.File("records.dat")), all);
    EXPECT_EQ(ReadAll(a.dir.File("records.dat")), ReadAll(b.dir.File("records.dat")));
    // Settled: another exchange changes nothing on either side.
    const TFileIdentity onA = FileIdentityOf(a.dir.File("records.dat"));
    settle();
    EXPECT_EQ(FileIdentityOf(a.dir.File("records.dat")), onA);
    EXPECT_TRUE(a.problems.empty());
    EXPECT_TRUE(b.problems.empty());
}
