// The learner session on real folders: switching and renaming never drop a
// run, whatever the disk does; each learner keeps their own settings; the
// computer's output and instrument stay in the data folder's file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "LearnerSession.h"
#include "MTmain.h"
#include "RecordManager.h"
#include "stores_rig.h"

namespace fs = std::filesystem;

namespace {

using stores_rig::RunsIn;
using stores_rig::TempFolder;

// Config files in memory, by path, so a test can look at what each learner's file holds.
struct Configs {
    std::map<std::string, TMemoryConfigStore*> ByPath;
    std::map<std::string, std::map<std::string, std::string>> Kept;  // what a synced store held
};

class TKeptStore : public TMemoryConfigStore {
public:
    TKeptStore(Configs& all, std::string path) : FAll(all), FPath(std::move(path)) {
        for (const auto& [k, v] : all.Kept[FPath]) SetValue(k, v);
    }
    void Sync() override { FAll.Kept[FPath] = Values(); }

private:
    Configs& FAll;
    std::string FPath;
};

struct Rig {
    TempFolder dir;
    Configs configs;
    std::vector<TDataProblem> problems;
    std::unique_ptr<TLearnerSession> session;
    TSubscription told;

    // The folder goes with the rig: the background writer must be done with it first.
    ~Rig() {
        if (session) (void)session->Stores().WaitForSaves(std::chrono::seconds(10));
    }

    // A learner on the list, with an empty folder of their own.
    void AddLearner(const std::string& name) { TProfiles(dir.Path.string()).Add(name); }

    TLearnerSession& Open(const std::string& profile = {}, std::function<std::string(const std::string&)> aside = {}) {
        TLearnerSessionOptions o;
        o.DataFolder = dir.Path.string();
        o.Profile = profile;
        o.OpenConfig = [this](const std::string& path) { return std::make_unique<TKeptStore>(configs, path); };
        o.SetAside = std::move(aside);
        session = std::make_unique<TLearnerSession>(std::move(o));
        told = session->OnProblem.Subscribe([this](const TDataProblem& p) { problems.push_back(p); });
        session->Open();
        return *session;
    }
};

// A run of a one-question menu, started.
void StartRun(TLearnerSession& s) {
    auto m = CreateDefaultMenu();
    m->SetLen(1);
    ASSERT_EQ(s.Run().Start(m.get()), TRunSession::TStart::Started);
}

// The started run's question answered 0, which finishes it.
void EndRun(TLearnerSession& s) {
    TRunSession& run = s.Run();
    while (!run.AwaitingAnswer()) run.Tick();
    ASSERT_EQ(run.Press(0), TRunSession::TPress::Finished);
}

// One finished run of a one-question menu, answered 0.
void FinishRun(TLearnerSession& s) {
    StartRun(s);
    EndRun(s);
}

// Makes every save into the folder fail, as a disk gone read-only would: the
// folder becomes a plain file.
void BreakFolder(const std::string& folder) {
    fs::rename(folder, folder + ".away");
    std::ofstream(folder) << "x";
}

}  // namespace

TEST(LearnerSession, SwitchingAwayFromAFolderThatCannotBeWrittenRescuesTheRuns) {
    Rig r;
    const std::string state = r.dir.File("state");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    r.AddLearner("たろう");
    TLearnerSession& s = r.Open("たろう");
    FinishRun(s);
    FinishRun(s);
    ASSERT_TRUE(s.Stores().WaitForSaves(std::chrono::seconds(10)));
    FinishRun(s);  // the third never reaches the file
    BreakFolder(r.dir.File("learners/たろう"));

    ASSERT_EQ(s.Switch("学習者1").Outcome, TLearnerChange::TOutcome::Done);
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(s.Learner(), "学習者1");
    // (The writer's failed save of the third run may be told first.)
    const auto records = std::find_if(r.problems.begin(), r.problems.end(), [](const TDataProblem& p) {
        return p.File == TDataProblem::TFile::Records && p.Action == TDataProblem::TAction::LeaveSave;
    });
    ASSERT_NE(records, r.problems.end());
    ASSERT_FALSE(records->RescuedTo.empty());
    EXPECT_EQ(RunsIn(records->RescuedTo), 3);
}

TEST(LearnerSession, ABlockedRecordsFileKeepsItsRunsThroughSwitchAndRename) {
    struct Case {
        const char* name;
        bool rename;
    };
    for (const Case c : {Case{"switch", false}, Case{"rename", true}}) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.AddLearner("たろう");
        // A records file that cannot be read nor moved aside is never written.
        const std::string records = r.dir.File("learners/たろう/records.dat");
        std::ofstream(records) << "not a records file";
        TLearnerSession& s = r.Open("たろう", [](const std::string&) { return std::string(); });
        s.Stores().Records();  // the background load handed over
        ASSERT_TRUE(s.Stores().RecordsBlocked());
        FinishRun(s);
        r.problems.clear();

        const TLearnerChange change = c.rename ? s.Rename("たろう", "じろう") : s.Switch("学習者1");
        ASSERT_EQ(change.Outcome, TLearnerChange::TOutcome::Done) << change.Message;
        std::vector<TDataProblem> rescued;
        for (const TDataProblem& p : r.problems)
            if (p.File == TDataProblem::TFile::Records) rescued.push_back(p);
        ASSERT_EQ(rescued.size(), 1u);
        EXPECT_TRUE(rescued[0].Blocked);
        ASSERT_FALSE(rescued[0].RescuedTo.empty());
        EXPECT_EQ(RunsIn(rescued[0].RescuedTo), 1);
        const std::string moved = c.rename ? r.dir.File("learners/じろう/records.dat") : records;
        std::ifstream f(moved);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "not a records file");
    }
}

TEST(LearnerSession, RenamingTheCurrentLearnerKeepsTheirRunsInTheMovedFolder) {
    Rig r;
    r.AddLearner("たろう");
    TLearnerSession& s = r.Open("たろう");
    FinishRun(s);
    ASSERT_EQ(s.Rename("たろう", "じろう").Outcome, TLearnerChange::TOutcome::Done);
    EXPECT_EQ(s.Learner(), "じろう");
    EXPECT_EQ(s.Stores().Folder(), r.dir.File("learners/じろう"));
    EXPECT_EQ(s.Stores().Records().Count(), 1);
    EXPECT_EQ(RunsIn(r.dir.File("learners/じろう/records.dat")), 1);
    FinishRun(s);
    s.Close();
    EXPECT_EQ(RunsIn(r.dir.File("learners/じろう/records.dat")), 2);
    EXPECT_TRUE(r.problems.empty());
}

TEST(LearnerSession, ChangesAreRefusedDuringARunAndTheRunGoesOn) {
    Rig r;
    r.AddLearner("たろう");
    TLearnerSession& s = r.Open();
    auto m = CreateDefaultMenu();
    ASSERT_EQ(s.Run().Start(m.get()), TRunSession::TStart::Started);
    EXPECT_EQ(s.Switch("たろう").Outcome, TLearnerChange::TOutcome::RunGoing);
    EXPECT_EQ(s.Rename("学習者1", "はな").Outcome, TLearnerChange::TOutcome::RunGoing);
    EXPECT_EQ(s.Rename("たろう", "じろう").Outcome, TLearnerChange::TOutcome::Done) << "not the current learner";
    EXPECT_TRUE(s.Run().Running());
    EXPECT_EQ(s.Learner(), "学習者1");
    EXPECT_EQ(s.Remove("学習者1").Outcome, TLearnerChange::TOutcome::FirstLearner);
    EXPECT_EQ(s.Add("学習者1").Outcome, TLearnerChange::TOutcome::Refused);
}

// Whatever is asked of the current learner during a run, the run finishes
// into their own folder, never into one moved aside or renamed.
TEST(LearnerSession, TheCurrentLearnerStaysDuringARun) {
    struct Case {
        const char* what;
        std::function<TLearnerChange(TLearnerSession&)> change;
    };
    const Case cases[] = {
        {"switch", [](TLearnerSession& s) { return s.Switch("学習者1"); }},
        {"rename", [](TLearnerSession& s) { return s.Rename("たろう", "じろう"); }},
        {"remove", [](TLearnerSession& s) { return s.Remove("たろう"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.AddLearner("たろう");
        TLearnerSession& s = r.Open("たろう");
        StartRun(s);
        EXPECT_EQ(c.change(s).Outcome, TLearnerChange::TOutcome::RunGoing);
        EXPECT_EQ(s.Learner(), "たろう");
        EXPECT_EQ(s.Learners(), (std::vector<std::string>{"学習者1", "たろう"}));
        EndRun(s);
        s.Close();
        EXPECT_EQ(RunsIn(r.dir.File("learners/たろう/records.dat")), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(r.dir.File("learners")), fs::directory_iterator()), 1)
            << "nothing moved aside";
        EXPECT_TRUE(r.problems.empty());
    }
}

// A list of learners that cannot be saved refuses the rename of the current
// learner whole: the next start still opens them under their old name.
TEST(LearnerSession, ARenameThatCannotBeSavedKeepsTheLearnerAndTheirStart) {
    Rig r;
    r.AddLearner("たろう");
    TLearnerSession& s = r.Open("たろう");
    FinishRun(s);
    // A folder in the list's place: it cannot be replaced, even by root.
    fs::remove(r.dir.File("learners.txt"));
    fs::create_directories(r.dir.File("learners.txt/x"));

    const TLearnerChange change = s.Rename("たろう", "じろう");
    EXPECT_EQ(change.Outcome, TLearnerChange::TOutcome::Refused);
    EXPECT_FALSE(change.Message.empty());
    EXPECT_EQ(s.Learner(), "たろう");
    EXPECT_EQ(s.Stores().Folder(), r.dir.File("learners/たろう"));
    EXPECT_EQ(s.Stores().Records().Count(), 1);
    std::ifstream last(r.dir.File("last-learner.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(last), {}), "たろう\n");
    EXPECT_FALSE(fs::exists(r.dir.File("learners/じろう")));
}

// Weighted practice: a learner who keeps naming chord 0 as chord 1 is asked
// chord 0 far more often, from the next run after the switch, without
// reopening the learner.
TEST(LearnerSession, WeightedPracticeFollowsTheSwitchAtOnce) {
    TTrainingMenu m;
    m.SetText("six");
    m.SetLen(100);
    for (int32_t i = 0; i < 6; ++i) m.AddChord({60 + i}, std::string(1, static_cast<char>('A' + i)));
    Rig r;
    TLearnerSession& s = r.Open();
    TTestRecord confused;
    confused.SetMenu(m);
    for (int32_t q = 0; q < confused.NumRecords(); ++q) {
        confused.SetCorrects(q, 0);
        confused.SetAnswers(q, 1);
    }
    s.Stores().AddRun(confused, NowLocal() - 1);
    // Evenly, chord 0 is a sixth of the questions (about 17); weighted, about 40.
    const auto askedChord0 = [&] {
        MtSeed(4357);
        EXPECT_EQ(s.Run().Start(&m), TRunSession::TStart::Started);
        int asked = 0;
        for (int32_t q = 0; q < s.Run().Record().NumRecords(); ++q) asked += s.Run().Record().GetCorrects(q) == 0;
        s.Run().Stop();
        return asked;
    };
    EXPECT_LT(askedChord0(), 30);
    s.Set(TSettingKey::Weighted, true);
    EXPECT_GT(askedChord0(), 30);
    s.Set(TSettingKey::Weighted, false);
    EXPECT_LT(askedChord0(), 30);
}

// A value set to what it already is (also after being brought into range)
// announces nothing: a listener would redo its work, and the reminders would
// be planned again.
TEST(LearnerSession, SettingAValueItAlreadyHasAnnouncesNothing) {
    Rig r;
    TLearnerSession& s = r.Open();
    s.Set(TSettingKey::DailyGoal, int32_t{20});
    s.Set(TSettingKey::Reminders, std::string("07:00,18:00"));
    std::vector<TSettingKey> told;
    const TSubscription listening = s.OnSettingChange.Subscribe([&](TSettingKey k) { told.push_back(k); });
    const std::pair<TSettingKey, TSettingValue> same[] = {
        {TSettingKey::DailyGoal, int32_t{20}},
        {TSettingKey::DailyGoal, int32_t{99}},  // brought into range: 20
        {TSettingKey::Reminders, std::string("07:00,18:00")},
        {TSettingKey::Feedback, true},
        {TSettingKey::Language, std::string("auto")},
        {TSettingKey::Dev, s.Settings().Text(TSettingKey::Dev)},
    };
    for (const auto& [key, value] : same) s.Set(key, value);
    EXPECT_TRUE(told.empty());
    s.Set(TSettingKey::Reminders, std::string("07:00"));
    EXPECT_EQ(told, std::vector<TSettingKey>{TSettingKey::Reminders});
}

TEST(LearnerSession, EachLearnerKeepsTheirSettingsAndTheOutputStaysWithTheComputer) {
    Rig r;
    r.AddLearner("たろう");
    TLearnerSession& s = r.Open();
    s.Set(TSettingKey::Feedback, false);
    s.Set(TSettingKey::DailyGoal, int32_t{6});
    s.Set(TSettingKey::Dev, std::string("テスト用ポート"));
    s.Set(TSettingKey::Program, int32_t{12});
    s.Set(TSettingKey::Pitch, int32_t{442});
    s.Set(TSettingKey::SoundFont, std::string("/fonts/piano.sf2"));
    EXPECT_FALSE(s.Run().Feedback());

    std::vector<TSettingKey> told;
    const TSubscription listening = s.OnSettingChange.Subscribe([&](TSettingKey k) { told.push_back(k); });
    ASSERT_EQ(s.Switch("たろう").Outcome, TLearnerChange::TOutcome::Done);
    EXPECT_EQ(told.size(), SettingsTable().size()) << "every key is shown again for the new learner";
    EXPECT_TRUE(s.Settings().Bool(TSettingKey::Feedback)) << "a new learner starts at the defaults";
    EXPECT_TRUE(s.Run().Feedback());
    EXPECT_EQ(s.Settings().Int(TSettingKey::DailyGoal), 4);
    EXPECT_EQ(s.Settings().Text(TSettingKey::Dev), "テスト用ポート") << "the computer's output stays";
    EXPECT_EQ(s.Settings().Int(TSettingKey::Program), 12);
    EXPECT_EQ(s.Settings().Int(TSettingKey::Pitch), 442) << "the school's pitch is the computer's";
    EXPECT_EQ(s.Settings().Text(TSettingKey::SoundFont), "/fonts/piano.sf2");
    s.Set(TSettingKey::DailyGoal, int32_t{2});

    ASSERT_EQ(s.Switch("学習者1").Outcome, TLearnerChange::TOutcome::Done);
    EXPECT_FALSE(s.Settings().Bool(TSettingKey::Feedback));
    EXPECT_EQ(s.Settings().Int(TSettingKey::DailyGoal), 6);
    s.Close();

    const auto& taro = r.configs.Kept[r.dir.File("learners/たろう/config.ini")];
    EXPECT_EQ(taro.at("a/dailyGoal"), "2");
    EXPECT_EQ(taro.count("a/dev"), 0u) << "no copy of the output in a learner's own file";
    for (const char* key : {"a/program", "a/pitch", "a/soundfont"}) EXPECT_EQ(taro.count(key), 0u) << key;
    const auto& first = r.configs.Kept[r.dir.File("config.ini")];
    EXPECT_EQ(first.at("a/dev"), "テスト用ポート");
    EXPECT_EQ(first.at("a/program"), "12");
    EXPECT_EQ(first.at("a/pitch"), "442");
    EXPECT_EQ(first.at("a/soundfont"), "/fonts/piano.sf2");
    EXPECT_EQ(first.at("a/feedback"), "false");
}

TEST(LearnerSession, AFinishedRunIsStoredByTheSessionItself) {
    Rig r;
    TLearnerSession& s = r.Open();
    FinishRun(s);
    EXPECT_EQ(s.Stores().Records().Count(), 1);
    EXPECT_EQ(s.Stores().Records().Records(0).GetAnswers(0), 0);
    ASSERT_TRUE(s.Stores().WaitForSaves(std::chrono::seconds(10)));
    EXPECT_EQ(RunsIn(r.dir.File("records.dat")), 1);
}

TEST(LearnerSession, EveryListenerHearsAFinishedRunOnceItIsStored) {
    Rig r;
    TLearnerSession& s = r.Open();
    std::vector<int32_t> storedWhenTold;
    TSubscriptions listening;
    for (int i = 0; i < 2; ++i)
        listening += s.OnRunFinished.Subscribe(
            [&](const TTestRecord&) { storedWhenTold.push_back(s.Stores().Records().Count()); });
    // The records' listeners too: the results page and the test page both follow a new run.
    int recordsTold = 0;
    listening += s.OnRecordsChange.Subscribe([&](void*) { ++recordsTold; });
    listening += s.OnRecordsChange.Subscribe([&](void*) { ++recordsTold; });
    FinishRun(s);
    EXPECT_EQ(storedWhenTold, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(recordsTold, 2);
    listening.Clear();
    FinishRun(s);
    EXPECT_EQ(storedWhenTold.size(), 2u) << "no listener after unsubscribing";
    ASSERT_TRUE(s.Stores().WaitForSaves(std::chrono::seconds(10)));  // the folder goes with the test
}
