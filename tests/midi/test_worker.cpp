// The timed worker under a fake clock: when each message goes out, in what
// order, across the clock's wrap, after a stall and around a pause.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <optional>
#include <stop_token>

#include <thread>

#include "MidiRig.h"

TEST(Worker, SendsEachMessageWhenItsDelayHasRunOut) {
    struct Case {
        int32_t delay;
        uint32_t dueAfter;
    };
    // Without delay a message goes out at once; with d it goes out d ms later.
    const Case cases[] = {{0, 0}, {-5, 0}, {INT32_MIN, 0}, {1, 1}, {2, 2}, {300, 300}, {1000, 1000}, {2500, 2500}};
    for (auto c : cases) {
        for (uint32_t step : {1u, 7u, 1000u}) {  // many short wake-ups or few long ones
            TMidiRig rig;
            rig.Dev->QueueShortMsg(c.delay, Word(0x90, 60, 1));
            rig.Clock->Settle();
            uint32_t t = 0;
            while (t + step < c.dueAfter) {
                rig.Clock->Advance(step);
                t += step;
            }
            if (t < c.dueAfter) {
                rig.Clock->Advance(c.dueAfter - 1 - t);
                ASSERT_TRUE(rig.Sent().empty()) << "delay " << c.delay << " step " << step;
                rig.Clock->Advance(1);
            }
            ASSERT_EQ(rig.Sent().size(), 1u) << "delay " << c.delay << " step " << step;
        }
    }
}

TEST(Worker, KeepsQueueOrderAmongEqualDelaysAndDueOrderOtherwise) {
    TMidiRig rig;
    auto& ch = rig.Dev->Channels(0);
    ch.NoteOffDelayed(300, 60);
    ch.NoteOffDelayed(300, 64);
    ch.NoteOffDelayed(200, 67);
    ch.NoteOn(72, 100);  // queued after the releases, due first
    ch.NoteOn(76, 100);
    rig.Clock->Settle();
    rig.Clock->Advance(1000);
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 72, 100), Word(0x90, 76, 100), Word(0x90, 67, 0),
                                                 Word(0x90, 60, 0), Word(0x90, 64, 0)}));
}

TEST(Worker, ANewcomerIsNotChargedForTimeBeforeItWasQueued) {
    TMidiRig rig;
    rig.Dev->QueueShortMsg(500, Word(0x90, 1, 1));
    rig.Clock->Settle();
    rig.Clock->Advance(400);
    rig.Dev->QueueShortMsg(300, Word(0x90, 2, 1));
    rig.Clock->Settle();
    rig.Clock->Advance(100);  // the first is due, the second has 200 to go
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 1, 1)}));
    rig.Clock->Advance(199);
    EXPECT_EQ(rig.Sent().size(), 1u);
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent().size(), 2u);

    // Idle for a long time, then a message: it still waits its whole delay.
    rig.Clock->Advance(100000);
    rig.Dev->QueueShortMsg(300, Word(0x90, 3, 1));
    rig.Clock->Settle();
    rig.Clock->Advance(299);
    EXPECT_EQ(rig.Sent().size(), 2u);
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent().size(), 3u);
}

TEST(Worker, CountsRightAcrossTheWrapOfTheMillisecondClock) {
    TMidiRig rig({"x"}, 16, true, /*start=*/UINT32_MAX - 1);
    rig.Dev->QueueShortMsg(5, Word(0x90, 5, 1));
    rig.Dev->QueueShortMsg(6, Word(0x90, 6, 1));
    rig.Clock->Settle();
    rig.Clock->Advance(5);  // 2^32 - 2 -> 3
    ASSERT_EQ(rig.Clock->Reading(), 3u);
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 5, 1)}));
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent().size(), 2u);
}

TEST(Worker, AfterAStallCountsAtMostOneSecondPerWakeUp) {
    TMidiRig rig;
    for (int32_t d : {1500, 1001, 1000, 500}) rig.Dev->QueueShortMsg(d, Word(0x90, 0, d & 0x7F));
    rig.Clock->Settle();
    rig.Clock->Advance(5000);  // one wake-up after five seconds: only 1000 ms are counted
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 0, 500 & 0x7F), Word(0x90, 0, 1000 & 0x7F)}));
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent().size(), 3u);
    rig.Clock->Advance(498);
    EXPECT_EQ(rig.Sent().size(), 3u);
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent().size(), 4u);
}

TEST(Worker, APauseIsNotChargedToWaitingMessages) {
    TMidiRig rig;
    rig.Dev->QueueShortMsg(100, Word(0x90, 1, 1));
    rig.Clock->Settle();
    rig.Clock->Advance(50);

    rig.Dev->SetThreadEnabled(false);
    EXPECT_FALSE(rig.Dev->ThreadEnabled());
    rig.Dev->QueueShortMsg(0, Word(0x90, 2, 1));  // queued while paused
    rig.Clock->Advance(1000);
    EXPECT_TRUE(rig.Sent().empty());

    rig.Dev->SetThreadEnabled(true);
    rig.Clock->Settle();
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 2, 1)}));
    rig.Clock->Advance(49);
    EXPECT_EQ(rig.Sent().size(), 1u);
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent().size(), 2u);
}

TEST(Worker, SameMessageQueuedTwiceGoesOutTwice) {
    TMidiRig rig;
    rig.Dev->Channels(0).NoteOn(60, 100);
    rig.Dev->Channels(0).NoteOn(60, 100);
    rig.Clock->Settle();
    EXPECT_EQ(rig.Sent().size(), 2u);
}

// The built-in synth gives its audio output back after a quiet spell; the
// worker times that with its clock, once, and then sleeps with no deadline.
class IdleRelease : public testing::Test {
protected:
    void SetUp() override {
        Rig.Rec->SetIdleRelease(Idle);
        ASSERT_TRUE(Rig.Dev->Open());
        Rig.Clock->Settle();
    }
    static constexpr uint32_t Idle = 10000;
    TMidiRig Rig{{"x"}, 16, /*open=*/false};
};

TEST_F(IdleRelease, ComesOnceAfterTheLastMessageAndTheNextNoteTakesTheOutputAgain) {
    auto& ch = Rig.Dev->Channels(0);
    ch.NoteOn(60, 100);
    ch.NoteOffDelayed(300, 60);
    Rig.Clock->Settle();
    EXPECT_EQ(Rig.Clock->LastWait(), 300u) << "the release is due after the note-off, not before";
    Rig.Clock->Advance(300);
    EXPECT_EQ(Rig.Clock->LastWait(), Idle);
    Rig.Clock->Advance(Idle - 1);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 0);
    EXPECT_TRUE(Rig.Rec->HoldsOutput());
    Rig.Clock->Advance(1);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 1);
    EXPECT_FALSE(Rig.Rec->HoldsOutput());
    EXPECT_TRUE(Rig.Dev->IsOpen()) << "the port stays open";
    EXPECT_EQ(Rig.Clock->LastWait(), std::nullopt) << "nothing left to time: asleep until given work";
    Rig.Clock->Advance(1000000);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 1);

    ch.NoteOn(64, 100);
    Rig.Clock->Settle();
    EXPECT_EQ(Rig.Rec->AcquireCalls(), 1);
    EXPECT_EQ(Rig.Sent().back(), Word(0x90, 64, 100));
    Rig.Clock->Advance(Idle);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 2);
}

TEST_F(IdleRelease, AMessageDuringTheQuietSpellStartsItAgain) {
    Rig.Clock->Advance(Idle - 10);
    Rig.Dev->Channels(0).NoteOn(60, 100);
    Rig.Clock->Settle();
    Rig.Clock->Advance(Idle - 1);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 0);
    Rig.Clock->Advance(1);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 1);
}

TEST_F(IdleRelease, AnOpenedPortUnusedIsReleasedToo) {
    Rig.Clock->Advance(Idle);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 1);
}

TEST_F(IdleRelease, PrepareOutputTakesItAheadAndStartsTheQuietSpell) {
    Rig.Clock->Advance(Idle);
    ASSERT_FALSE(Rig.Rec->HoldsOutput());
    Rig.Dev->PrepareOutput();
    Rig.Clock->Settle();
    EXPECT_TRUE(Rig.Rec->HoldsOutput());
    EXPECT_EQ(Rig.Rec->AcquireCalls(), 1);
    EXPECT_TRUE(Rig.Sent().empty()) << "nothing is played to take it";
    Rig.Clock->Advance(Idle - 1);
    EXPECT_TRUE(Rig.Rec->HoldsOutput());
    Rig.Clock->Advance(1);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 2);
}

TEST_F(IdleRelease, NothingIsReleasedWhileClosedOrWherePortsHoldNothing) {
    Rig.Dev->Close();
    Rig.Dev->PrepareOutput();
    Rig.Clock->Advance(2 * Idle);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 0);
    EXPECT_EQ(Rig.Rec->AcquireCalls(), 0);

    Rig.Rec->SetIdleRelease(std::nullopt);  // a system MIDI port
    ASSERT_TRUE(Rig.Dev->Open());
    Rig.Dev->Channels(0).NoteOn(60, 100);
    Rig.Clock->Settle();
    EXPECT_EQ(Rig.Clock->LastWait(), std::nullopt);
    Rig.Clock->Advance(2 * Idle);
    EXPECT_EQ(Rig.Rec->ReleaseCalls(), 0);
}

TEST(OutputProblem, ComesFromTheOpenPortOnly) {
    TMidiRig rig({"x"}, 16, false);
    rig.Rec->SetOutputProblem("音声出力が止まりました。");
    EXPECT_EQ(rig.Dev->OutputProblem(), "");
    ASSERT_TRUE(rig.Dev->Open());
    EXPECT_EQ(rig.Dev->OutputProblem(), "音声出力が止まりました。");
}

// Taking an audio output may take a while; the UI thread must not wait for it.
TEST(PrepareOutput, NeitherItNorQueueingWaitsForASlowOutput) {
    class TSlowOutput : public TRecordingPortService {
    public:
        void AcquireOutput() override {
            std::unique_lock g(M);
            Entered = true;
            Cv.notify_all();
            Cv.wait(g, [&] { return Go; });
        }
        std::mutex M;
        std::condition_variable Cv;
        bool Entered = false, Go = false;
    };
    auto slow = std::make_shared<TSlowOutput>();
    TMidiDevice dev(16, ShareService(slow));
    ASSERT_TRUE(dev.Open());  // the worker now sits in AcquireOutput
    {
        std::unique_lock g(slow->M);
        ASSERT_TRUE(slow->Cv.wait_for(g, std::chrono::seconds(5), [&] { return slow->Entered; }));
    }
    dev.PrepareOutput();
    dev.Channels(0).NoteOn(60, 100);
    dev.Channels(0).AllSoundOff();
    EXPECT_EQ(dev.OutputProblem(), "");
    {
        std::lock_guard g(slow->M);
        slow->Go = true;
    }
    slow->Cv.notify_all();
    EXPECT_TRUE(slow->WaitForCount(1, std::chrono::seconds(5)));
}

// A note that the port makes wait (the built-in synthesizer measuring its
// instrument) goes out once the port is ready; the device stays free for the
// UI thread meanwhile, and the chord's note-off still comes 300 ms after its
// note-on, not at once for the time spent waiting.
TEST(Worker, ANoteThatWaitsForItsPortKeepsItsLength) {
    class TGate : public TRecordingPortService {
    public:
        TReadyWait WaitBefore(uint32_t msg) override {
            if ((msg & 0xF0) != 0x90 || ((msg >> 16) & 0x7F) == 0) return {};
            return [this](std::stop_token stop) {
                std::unique_lock g(M);
                Waiting = true;
                Cv.notify_all();
                Cv.wait(g, stop, [&] { return Ready; });
            };
        }
        std::mutex M;
        std::condition_variable_any Cv;
        bool Waiting = false, Ready = false;
    };
    auto gate = std::make_shared<TGate>();
    auto clock = std::make_shared<TFakeMidiClock>();
    TMidiDevice dev(16, ShareService(gate), clock);
    ASSERT_TRUE(dev.Open());
    clock->Settle();
    dev.Channels(0).NoteOn(60, 127);
    dev.Channels(0).NoteOffDelayed(300, 60);
    {
        std::unique_lock g(gate->M);
        ASSERT_TRUE(gate->Cv.wait_for(g, std::chrono::seconds(5), [&] { return gate->Waiting; }));
    }
    EXPECT_TRUE(dev.IsOpen()) << "the device lock is free while the worker waits";
    clock->Jump(1000);
    {
        std::lock_guard g(gate->M);
        gate->Ready = true;
    }
    gate->Cv.notify_all();
    clock->Settle();
    EXPECT_EQ(gate->Messages(), (std::vector<uint32_t>{Word(0x90, 60, 127)}));
    clock->Advance(299);
    EXPECT_EQ(gate->Messages().size(), 1u);
    clock->Advance(1);
    EXPECT_EQ(gate->Messages().size(), 2u);
}

TEST(Worker, AWaitForThePortEndsWithTheDevice) {
    class TNeverReady : public TRecordingPortService {
    public:
        TReadyWait WaitBefore(uint32_t) override {
            return [](std::stop_token stop) {
                std::mutex m;
                std::condition_variable_any cv;
                std::unique_lock g(m);
                cv.wait(g, stop, [] { return false; });
            };
        }
    };
    auto port = std::make_shared<TNeverReady>();
    {
        TMidiDevice dev(16, ShareService(port));
        ASSERT_TRUE(dev.Open());
        dev.Channels(0).NoteOn(60, 127);
        EXPECT_FALSE(port->WaitForCount(1, std::chrono::milliseconds(50)));
    }  // joins the worker: its wait must end
    SUCCEED();
}

// The steady clock, with the worker's sleeps seen: a sleep without a due
// time is the worker idle until given work.
class TWatchedClock : public TSteadyMidiClock {
public:
    void Wait(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, uint32_t from,
              std::optional<uint32_t> ms) override {
        {
            std::lock_guard g(FM);
            FIdle = !ms;
        }
        FChanged.notify_all();
        TSteadyMidiClock::Wait(lk, cv, from, ms);
        std::lock_guard g(FM);
        FIdle = false;
    }
    // Waits (at most 5 s) until the worker sleeps with nothing due and cond holds.
    bool WaitIdle(const std::function<bool()>& cond) {
        std::unique_lock g(FM);
        return FChanged.wait_for(g, std::chrono::seconds(5), [&] { return FIdle && cond(); });
    }

private:
    std::mutex FM;
    std::condition_variable FChanged;
    bool FIdle = false;
};

// Real time: a worker that polls would never sleep without a due time.
TEST(Worker, SleepsAfterTheIdleRelease) {
    auto rec = std::make_shared<TRecordingPortService>();
    rec->SetIdleRelease(30);
    auto clock = std::make_shared<TWatchedClock>();
    TMidiDevice dev(16, ShareService(rec), clock);
    ASSERT_TRUE(dev.Open());
    dev.Channels(0).NoteOn(60, 100);
    EXPECT_TRUE(clock->WaitIdle([&] { return rec->ReleaseCalls() == 1; }))
        << "released " << rec->ReleaseCalls() << " times, then never asleep";
}

TEST(Worker, SleepsWhileNothingIsDue) {
    auto rec = std::make_shared<TRecordingPortService>();
    auto clock = std::make_shared<TWatchedClock>();
    TMidiDevice dev(16, ShareService(rec), clock);
    ASSERT_TRUE(dev.Open());
    dev.Channels(0).NoteOffDelayed(30, 60);
    EXPECT_TRUE(clock->WaitIdle([&] { return rec->Count() == 1; }));
}

// Under ThreadSanitizer: the UI side and the worker busy at once.
TEST(Worker, UiOperationsAndTheWorkerRunTogether) {
    auto rec = std::make_shared<TRecordingPortService>();
    TMidiDevice dev(16, ShareService(rec));
    ASSERT_TRUE(dev.Open());
    for (int round = 0; round < 300; ++round) {
        auto& ch = dev.Channels(round % 16);
        ch.AllSoundOff();
        for (uint8_t n : {60, 64, 67}) {
            ch.NoteOn(n, 100);
            ch.NoteOffDelayed(round % 3, n);
        }
        if (round % 100 == 0) dev.Open();
        if (round % 40 == 0) dev.SetThreadEnabled(round % 80 == 0);
        dev.PrepareOutput();
        (void)dev.OutputProblem();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    dev.SetThreadEnabled(true);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dev.Thread().PendingCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(dev.Thread().PendingCount(), 0u);
    EXPECT_GT(rec->Count(), 300u);
}

// One fake clock for two devices in turn, as the window's tests use it when
// they close the window and start it again: once the first worker is gone,
// moving time must not reach for its lock.
TEST(Worker, AClockOutlivesItsDevice) {
    auto clock = std::make_shared<TFakeMidiClock>();
    {
        TMidiDevice dev(16, ShareService(std::make_shared<TRecordingPortService>()), clock);
        ASSERT_TRUE(dev.Open());
        dev.Channels(0).NoteOn(60, 100);
        clock->Settle();
    }
    // No worker at all: time moves, and nothing settles.
    clock->SetSettleLimit(std::chrono::milliseconds(50));
    EXPECT_THROW(clock->Advance(10), std::runtime_error);

    clock->SetSettleLimit(std::chrono::seconds(10));
    auto rec = std::make_shared<TRecordingPortService>();
    TMidiDevice dev(16, ShareService(rec), clock);
    ASSERT_TRUE(dev.Open());
    dev.Channels(0).NoteOffDelayed(20, 60);
    clock->Advance(20);
    EXPECT_EQ(rec->Count(), 1u);
}
