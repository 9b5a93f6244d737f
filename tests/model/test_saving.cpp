// Saving off the window's thread: the in-memory image of records.dat, the
// ordered background writer, and the rescue file for a save that fails at exit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>

#include "BackgroundWriter.h"
#include "Errors.h"
#include "FileStream.h"
#include "RecordsImage.h"
#include "SaveRescue.h"
#include "store_support.h"
#include "uTrainer.h"

using namespace store_support;
using namespace std::chrono_literals;

namespace {
// Something a test releases: a job that waits on it keeps the writer busy.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
};
TBackgroundWriter::TWrite Bytes1(char c) {
    return [c](TStream& s) { s.WriteBuffer(&c, 1); };
}
bool IsOpen(const Gate& g) { return g.opened.wait_for(0s) == std::future_status::ready; }
// Shared by the copies of a job; opens gone when the last of them is destroyed.
std::shared_ptr<int> Token(std::shared_ptr<Gate> gone) {
    return std::shared_ptr<int>(new int(0), [gone](int* p) {
        delete p;
        gone->open.set_value();
    });
}
}  // namespace

// The image writes the very file the store writes, also after runs were
// appended, and a copy taken earlier stays as it was.
TEST(RecordsImage, SavesWhatTheStoreSaves) {
    TempDir d;
    TRecordManager store;
    std::vector<TrickyRun> runs = TrickyRuns();
    for (size_t i = 0; i < 3; ++i) store.AddRecord(*runs[i].rec, runs[i].date);
    TRecordsImage image(store);
    const TRecordsImage early = image;
    for (size_t i = 3; i < runs.size(); ++i) {
        store.AddRecord(*runs[i].rec, runs[i].date);
        image.AppendFrom(store, store.Count() - 1);
    }
    EXPECT_EQ(image.Count(), store.Count());
    store.SaveToFile(d / "store.dat");
    image.SaveToFile(d / "image.dat");
    EXPECT_EQ(ReadFile(d / "image.dat"), ReadFile(d / "store.dat"));
    EXPECT_EQ(image.Size(), Inflate(ReadFile(d / "store.dat")).raw.size());

    early.SaveToFile(d / "early.dat");
    TRecordManager loaded;
    loaded.LoadFromFile(d / "early.dat");
    EXPECT_EQ(loaded.Count(), 3);

    TRecordsImage empty;
    empty.SaveToFile(d / "empty.dat");
    EXPECT_EQ(Inflate(ReadFile(d / "empty.dat")).raw, (Bytes{0, 0, 0, 0}));
}

TEST(BackgroundWriter, WritesInOrderAndDropsJobsAlreadyOvertaken) {
    TempDir d;
    Gate gate;
    std::mutex m;
    std::vector<std::string> order;
    auto logged = [&](std::string name, char c) -> TBackgroundWriter::TWrite {
        return [&, name, c](TStream& s) {
            std::lock_guard lock(m);
            order.push_back(name + c);
            s.WriteBuffer(&c, 1);
        };
    };
    TBackgroundWriter writer;
    writer.Save(d / "first", [&](TStream& s) {
        gate.opened.wait();
        s.WriteInt32(1);
    });
    writer.Save(d / "a", logged("a", '1'));
    writer.Save(d / "b", logged("b", '1'));
    writer.Save(d / "a", logged("a", '2'));  // a1 still waits: it is dropped
    writer.Save(d / "c", logged("c", '1'));
    EXPECT_EQ(writer.Pending(), 4u);
    gate.open.set_value();
    ASSERT_TRUE(writer.Wait(10s));
    EXPECT_EQ(writer.Pending(), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "a2", "c1"}));
    EXPECT_EQ(ReadFile(d / "a"), Bytes{'2'});
    EXPECT_EQ(d.Names(), (std::vector<std::string>{"a", "b", "c", "first"}));
}

TEST(BackgroundWriter, AFailedSaveIsReportedAndTheNextOnesGoOn) {
    TempDir d;
    std::mutex m;
    std::vector<std::pair<std::string, std::string>> failures;
    TBackgroundWriter writer([&](const std::string& path, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::lock_guard lock(m);
            failures.emplace_back(path, x.what());
        }
    });
    WriteFile(d / "records.dat", {'o', 'l', 'd'});
    writer.Save(d / "missing/records.dat", Bytes1('x'));
    writer.Save(d / "records.dat", [](TStream&) { throw EWriteError("injected"); });
    writer.Save(d / "menus.dat", Bytes1('m'));
    ASSERT_TRUE(writer.Wait(10s));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].first, d / "missing/records.dat");
    EXPECT_NE(failures[0].second.find(d / "missing/records.dat"), std::string::npos) << failures[0].second;
    EXPECT_EQ(failures[1].second, "injected");
    EXPECT_EQ(ReadFile(d / "records.dat"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(ReadFile(d / "menus.dat"), Bytes{'m'});
}

// The exit waits for a pending save a bounded time, and can then take the
// saves not yet begun for a rescue; a save stuck in writing never holds it up.
TEST(BackgroundWriter, WaitingForAPendingSaveIsBounded) {
    TempDir d;
    auto gate = std::make_shared<Gate>();
    std::atomic<bool> finished{false};
    auto withdrawn = std::make_shared<std::promise<void>>();
    SetSaveStepHook([withdrawn](const char* step) {
        if (std::string(step) == "withdrawn") withdrawn->set_value();
    });
    auto writer = std::make_unique<TBackgroundWriter>();
    writer->Save(d / "slow", [gate, &finished](TStream& s) {
        gate->opened.wait();
        s.WriteInt32(1);
        finished = true;
    });
    writer->Save(d / "later", Bytes1('l'));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(writer->Wait(200ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(writer->Pending(), 2u);
    const auto left = writer->Abandon();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].first, d / "later");
    writer->Save(d / "after", Bytes1('a'));  // no longer taken
    EXPECT_EQ(writer->Pending(), 1u);
    const auto destroyed = std::chrono::steady_clock::now();
    writer.reset();  // the slow save is still being written
    EXPECT_LT(std::chrono::steady_clock::now() - destroyed, 1s);
    gate->open.set_value();
    // Abandoned, the caller saves instead: the slow save is withdrawn before
    // its rename (its temporary file removed) and can never land over that newer save.
    ASSERT_EQ(withdrawn->get_future().wait_for(10s), std::future_status::ready);
    SetSaveStepHook({});
    EXPECT_TRUE(finished);
    EXPECT_TRUE(std::filesystem::is_empty(d.Path()));
    EXPECT_FALSE(std::filesystem::exists(d / "slow"));
    EXPECT_FALSE(std::filesystem::exists(d / "later"));
    EXPECT_FALSE(std::filesystem::exists(d / "after"));
}

// Destroying the writer (the exit) drops the saves still waiting: released at
// once and never run, also while the save before them hangs on the disk; that
// one finishes on its own once the disk comes back.
TEST(BackgroundWriter, DestroyingItDropsTheWaitingSavesUnrun) {
    TempDir d;
    auto disk = std::make_shared<Gate>();
    auto hungStarted = std::make_shared<Gate>(), hungGone = std::make_shared<Gate>();
    auto waitingGone = std::make_shared<Gate>();
    auto ran = std::make_shared<std::atomic<int>>(0);
    auto writer = std::make_unique<TBackgroundWriter>();
    writer->Save(d / "hung", [disk, hungStarted, token = Token(hungGone)](TStream& s) {
        hungStarted->open.set_value();
        disk->opened.wait_for(60s);
        s.WriteInt32(1);
    });
    ASSERT_EQ(hungStarted->opened.wait_for(10s), std::future_status::ready);
    {
        auto token = Token(waitingGone);
        writer->Save(d / "a", [ran, token](TStream& s) { s.WriteInt32(++*ran); });
        writer->Save(d / "b", [ran, token](TStream& s) { s.WriteInt32(++*ran); });
    }
    ASSERT_EQ(writer->Pending(), 3u);

    auto destroyed = std::async(std::launch::async, [&] { writer.reset(); });
    if (destroyed.wait_for(10s) != std::future_status::ready) {
        disk->open.set_value();
        destroyed.wait();
        FAIL() << "the exit waited for a save hanging on the disk";
    }
    EXPECT_TRUE(IsOpen(*waitingGone)) << "the waiting saves outlived the writer";
    EXPECT_EQ(*ran, 0);
    disk->open.set_value();
    ASSERT_EQ(hungGone->opened.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(*ran, 0);
    EXPECT_EQ(d.Names(), std::vector<std::string>{"hung"});
}

TEST(SaveRescue, BesideTheFileElseInTheStateFolder) {
    TempDir d;
    const std::time_t now = 1797327000;  // some moment; the name takes its local time
    const std::string name = RescueName("records.dat", now);
    ASSERT_EQ(name.rfind("records.dat.unsaved-", 0), 0u);
    ASSERT_EQ(name.size(), std::string("records.dat.unsaved-YYYYMMDD-HHMMSS").size());

    // Beside the file; a second rescue in the same second does not overwrite the first.
    EXPECT_EQ(RescueSave(d / "records.dat", Bytes1('1'), now), d / name);
    EXPECT_EQ(RescueSave(d / "records.dat", Bytes1('2'), now), d / (name + "-2"));
    EXPECT_EQ(ReadFile(d / name), Bytes{'1'});

    // The folder cannot take it (here: it is gone): $XDG_STATE_HOME/sorvenna.
    const char* old = std::getenv("XDG_STATE_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_STATE_HOME", (d / "state").c_str(), 1);
    EXPECT_EQ(RescueFolder(), d / "state/sorvenna");
    EXPECT_EQ(RescueSave(d / "gone/records.dat", Bytes1('3'), now), d / ("state/sorvenna/" + name));
    EXPECT_EQ(ReadFile(d / ("state/sorvenna/" + name)), Bytes{'3'});

    // Neither: the error names both places.
    WriteFile(d / "blocker", {});
    setenv("XDG_STATE_HOME", (d / "blocker").c_str(), 1);
    try {
        RescueSave(d / "gone/records.dat", Bytes1('4'), now);
        ADD_FAILURE() << "saved";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(d / "gone"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(d / "blocker"), std::string::npos) << e.what();
    }
    setenv("XDG_STATE_HOME", "relative/path", 1);  // ignored
    EXPECT_EQ(RescueFolder(), std::string(std::getenv("HOME")) + "/.local/state/sorvenna");
    if (old)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

// A dangling symbolic link on the rescue's name holds the name: the rescue
// takes the next one and writes nothing where the link points.
TEST(SaveRescue, ADanglingSymlinkIsNeverWrittenThrough) {
    TempDir d;
    const std::time_t now = 1797327000;
    const std::string name = RescueName("records.dat", now);
    std::filesystem::create_directory(d / "elsewhere");
    std::filesystem::create_symlink(d / "elsewhere/records.dat", d / name);
    const std::string rescued = RescueSave(d / "records.dat", Bytes1('1'), now);
    EXPECT_FALSE(std::filesystem::exists(d / "elsewhere/records.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(d / name));
    ASSERT_EQ(rescued, d / (name + "-2"));
    EXPECT_EQ(ReadFile(rescued), Bytes{'1'});
}
