// The timed worker under a fake clock: when each message goes out, in what
// order, across the clock's wrap, after a stall and around a pause.
#include <gtest/gtest.h>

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

// Real time from here: a worker that polls would wake hundreds of times.
TEST(Worker, SleepsWhileNothingIsDue) {
    auto rec = std::make_shared<TRecordingPortService>();
    TMidiDevice dev(16, ShareService(rec));
    ASSERT_TRUE(dev.Open());
    dev.Channels(0).NoteOffDelayed(30, 60);
    ASSERT_TRUE(rec->WaitForCount(1, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Start, the queueing, the due time; a spurious wake-up or two at most.
    EXPECT_LE(dev.Thread().WakeUps(), 6u);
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
        dev.Lock();
        dev.Unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    dev.SetThreadEnabled(true);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dev.Thread().PendingCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(dev.Thread().PendingCount(), 0u);
    EXPECT_GT(rec->Count(), 300u);
}
