// Device and channels: message words, velocity memory, withdrawing a channel's
// pending messages, opening and closing ports.
#include <gtest/gtest.h>

#include <functional>

#include "MidiRig.h"

using Bytes4 = std::array<uint8_t, 4>;

// The sum can spill from the status into the first data byte: in the fifth case 0xFF + 0x90 =
// 0x18F, and the carry turns 0x3C into 0x3D.
TEST(MakeShortMsg, AddsTheLowBytesOfItsArguments) {
    struct Case {
        int channel, kind, d1, d2;
        uint32_t word;
    };
    const Case cases[] = {
        {0, 0x9, 60, 100, 0x00643C90},
        {15, 0x9, 127, 127, 0x007F7F9F},
        {3, 0xB, 120, 0, 0x000078B3},
        {0, 0xC, 0, 0, 0x000000C0},
        {0x1FF, 0x109, 0x13C, 0x164, 0x00643D8F},  // low 8 bits each; 0xFF + 0x90
                                                   // carries
        {16, 0x9, 0, 0, 0x000000A0},               // added, not or-ed: 16 carries
    };
    for (auto& c : cases)
        EXPECT_EQ(TMidiChannel::MakeShortMsg(c.channel, c.kind, c.d1, c.d2), c.word)
            << c.channel << " " << c.kind << " " << c.d1 << " " << c.d2;
}

TEST(Channel, EachOperationQueuesItsWord) {
    struct Case {
        const char* what;
        int channel;
        std::function<void(TMidiChannel&)> act;
        Bytes4 bytes;
    };
    const Case cases[] = {
        {"note on", 2, [](TMidiChannel& c) { c.NoteOn(60, 100); }, {0x92, 0x3C, 0x64, 0}},
        {"note off is a note on with velocity 0", 0, [](TMidiChannel& c) { c.NoteOff(60); }, {0x90, 0x3C, 0, 0}},
        {"program change", 0, [](TMidiChannel& c) { c.PChange(0); }, {0xC0, 0, 0, 0}},
        {"program change 127", 9, [](TMidiChannel& c) { c.PChange(127); }, {0xC9, 0x7F, 0, 0}},
        {"all sound off", 3, [](TMidiChannel& c) { c.AllSoundOff(); }, {0xB3, 0x78, 0, 0}},
        {"255 on a fresh channel is 127", 0, [](TMidiChannel& c) { c.NoteOn(64, 255); }, {0x90, 0x40, 0x7F, 0}},
    };
    for (auto& c : cases) {
        // Each case needs a rig of its own: the word count must be exactly one, and the last case
        // needs a channel whose velocity no earlier note has set.
        TMidiRig rig;
        c.act(rig.Dev->Channels(c.channel));
        rig.Clock->Settle();
        auto sent = rig.Sent();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(Bytes(sent[0]), c.bytes) << c.what;
    }
}

TEST(Channel, ADataByteNeverCarriesTheHighBit) {
    // Every note and program outside 0-127 is left out, not masked into another
    // note; velocities are held to 0-127. What comes out is the in-range part.
    TMidiRig rig;
    auto& ch = rig.Dev->Channels(3);
    std::vector<uint32_t> want;
    // The range runs past 256 both ways to include numbers whose low byte alone looks valid: 260
    // cut to a byte would pass for note 4.
    for (int bad = -300; bad <= 300; ++bad) {
        if (TMidiChannel::IsDataByte(bad)) continue;
        ch.NoteOn(bad, 100);
        ch.NoteOnDelayed(5, bad, 100);
        ch.NoteOff(bad);
        ch.NoteOffDelayed(5, bad);
        ch.PChange(bad);
    }
    // 255 is missing here because NoteOn takes it as a request for the previous velocity; it is
    // tried after SetVel below.
    const std::pair<int, int> vels[] = {{128, 127}, {254, 127}, {1000, 127}, {-1, 0}, {0, 0}, {127, 127}};
    for (auto [vel, sent] : vels) {
        ch.NoteOn(60, vel);
        want.push_back(Word(0x93, 60, sent));
    }
    // 300 is held to 127 like a note's own velocity, so the 255 that follows sends 127 and not 44,
    // the low byte of 300.
    ch.SetVel(300);
    ch.NoteOn(61, 255);
    want.push_back(Word(0x93, 61, 127));
    // Ten is past the delay of 5 used above, so a delayed note that had wrongly been queued would
    // have come out by now and spoiled the comparison.
    rig.Clock->Advance(10);
    EXPECT_EQ(rig.Sent(), want);
    for (uint32_t w : rig.Sent()) {
        // These masks are the top bits of the second and third bytes, the two data bytes. The
        // status byte has its own high bit set and is left out of the check.
        EXPECT_EQ(w & 0x8000, 0u) << std::hex << w;
        EXPECT_EQ(w & 0x800000, 0u) << std::hex << w;
    }
    // The word builder is the last guard for other callers.
    EXPECT_EQ(Bytes(TMidiChannel::MakeShortMsg(0, 0x9, 200, 255)), (Bytes4{0x90, 0x48, 0x7F, 0}));
}

// NoteOn and SetVel store the velocity and NoteOff does not, though it goes out as a note-on with
// velocity 0. If that 0 were stored, note 62 would go out with velocity 0 and be silent.
TEST(Channel, Velocity255RepeatsThePreviousNoteOnVelocity) {
    TMidiRig rig;
    auto& ch = rig.Dev->Channels(0);
    ch.NoteOn(60, 255);  // 127, and stays 127
    ch.NoteOn(60, 255);
    ch.NoteOn(61, 90);
    ch.NoteOff(61);      // leaves the velocity alone
    ch.NoteOn(62, 255);  // 90
    ch.SetVel(50);       // sends nothing
    ch.NoteOnDelayed(0, 63, 255);
    rig.Clock->Settle();
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 60, 127), Word(0x90, 60, 127), Word(0x90, 61, 90),
                                                 Word(0x90, 61, 0), Word(0x90, 62, 90), Word(0x90, 63, 50)}));
}

TEST(Channel, VelocityIsRememberedWhenQueuedNotWhenSent) {
    TMidiRig rig;
    auto& ch = rig.Dev->Channels(0);
    ch.NoteOnDelayed(100, 60, 30);
    ch.NoteOn(61, 255);  // already 30, though the first has not gone out
    // Advancing by exactly the delay is enough: a message goes out when its time is reached, not
    // after it. Note 61 had no delay, so it comes first although it was queued second.
    rig.Clock->Advance(100);
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 61, 30), Word(0x90, 60, 30)}));
}

TEST(Channel, AllSoundOffWithdrawsOnlyItsOwnPendingMessages) {
    TMidiRig rig;
    auto& dev = *rig.Dev;
    dev.Channels(1).NoteOffDelayed(300, 61);
    dev.Channels(0).NoteOffDelayed(300, 60);
    dev.Channels(0).NoteOnDelayed(20, 65, 100);
    // Settling here splits the messages into two groups, those the thread has already taken up and
    // those just queued, and AllSoundOff has to find channel 0's in both.
    rig.Clock->Settle();  // these are counting now
    dev.Channels(2).NoteOffDelayed(300, 62);
    dev.Channels(0).NoteOffDelayed(300, 64);  // still a newcomer: withdrawn too
    dev.Channels(0).AllSoundOff();
    rig.Clock->Advance(300);
    // The all-sound-off itself has no delay and leads. The two note-offs left have the same delay
    // and are expected in the order they were queued.
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0xB0, 120, 0), Word(0x91, 61, 0), Word(0x92, 62, 0)}));
    EXPECT_EQ(dev.Thread().PendingCount(), 0u);
}

TEST(Device, AllSoundOffGoesToEveryChannelInOrder) {
    TMidiRig rig;
    rig.Dev->AllSoundOff();
    rig.Clock->Settle();
    std::vector<uint32_t> want;
    // The statuses run from 0xB0 to 0xBF, so a channel left out, repeated or out of turn changes
    // the list.
    for (int c = 0; c < 16; ++c) want.push_back(Word(0xB0 + c, 120, 0));
    EXPECT_EQ(rig.Sent(), want);
}

TEST(Device, ChannelsKnowTheirNumbers) {
    TMidiRig rig({"x"}, 5);
    ASSERT_EQ(rig.Dev->ChannelCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.Dev->Channels(i).Channel(), i);
    // The status byte has four bits for the channel, so 16 is the most a device can address; 17
    // and negative counts are refused by the constructor.
    for (int bad : {-1, 17})
        EXPECT_THROW(TMidiDevice(bad, std::make_unique<TRecordingPortService>()), std::invalid_argument);
}

TEST(Device, WithoutAnOpenPortMessagesAreDroppedWhenDue) {
    TMidiRig rig({"x"}, 16, /*open=*/false);
    EXPECT_FALSE(rig.Dev->IsOpen());
    rig.Dev->Channels(0).NoteOn(60, 100);
    rig.Dev->Channels(0).NoteOffDelayed(300, 60);
    // The clock reaches the delayed note-off's time exactly. Both messages are used up without a
    // port, so nothing is left to burst out at a later Open.
    rig.Clock->Advance(300);
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(rig.Dev->Thread().PendingCount(), 0u);
}

TEST(Device, ListsThePortsAndOpensTheChosenOne) {
    TMidiRig rig({"ポートA", "ポートB"}, 16, false);
    EXPECT_EQ(rig.Dev->DeviceList(), (std::vector<std::string>{"ポートA", "ポートB"}));
    EXPECT_EQ(rig.Dev->DeviceID(), 0);
    rig.Dev->SetDeviceID(1);
    EXPECT_EQ(rig.Rec->OpenPort(), -1) << "DeviceID takes effect at the next Open only";
    ASSERT_TRUE(rig.Dev->Open());
    EXPECT_EQ(rig.Rec->OpenPort(), 1);
    EXPECT_EQ(rig.Dev->OpenFailureReason(), "");

    // Open on the open port closes it and opens it again.
    ASSERT_TRUE(rig.Dev->Open());
    // The first Open found nothing to close, so two openings make only one closing.
    EXPECT_EQ(rig.Rec->CloseCalls(), 1);
    EXPECT_EQ(rig.Rec->OpenCalls(), 2);

    rig.Dev->Close();
    rig.Dev->Close();  // closing a closed device does nothing
    EXPECT_EQ(rig.Rec->CloseCalls(), 2);
    EXPECT_FALSE(rig.Dev->IsOpen());
}

TEST(Device, AFailedOpenLeavesItClosedAndSaysWhy) {
    TMidiRig rig({"ポートA", "ポートB"});
    ASSERT_TRUE(rig.Dev->IsOpen());
    rig.Rec->FailOpen(1, "ポートBは使用中です。");
    rig.Dev->SetDeviceID(1);
    // Port 0 was open until this call. A failed Open does not go back to it, so the device stays
    // closed and the note below is dropped.
    EXPECT_FALSE(rig.Dev->Open());
    EXPECT_FALSE(rig.Dev->IsOpen());
    EXPECT_EQ(rig.Rec->OpenPort(), -1);
    EXPECT_EQ(rig.Dev->OpenFailureReason(), "ポートBは使用中です。");

    rig.Dev->Channels(0).NoteOn(60, 100);
    rig.Clock->Settle();
    EXPECT_TRUE(rig.Sent().empty());

    rig.Dev->SetDeviceID(0);
    EXPECT_TRUE(rig.Dev->Open());
    EXPECT_EQ(rig.Dev->OpenFailureReason(), "") << "a successful Open clears the reason";

    // The numbers just outside a list of two ports. SetDeviceID takes them without complaint; it
    // is Open that refuses them and gives a reason.
    for (int bad : {-1, 2}) {
        rig.Dev->SetDeviceID(bad);
        EXPECT_FALSE(rig.Dev->Open()) << bad;
        EXPECT_FALSE(rig.Dev->OpenFailureReason().empty()) << bad;
    }
}

TEST(Device, WithNoPortsNothingOpens) {
    TMidiRig rig({}, 16, false);
    EXPECT_TRUE(rig.Dev->DeviceList().empty());
    // DeviceID starts at 0, which is already out of range when the list is empty.
    EXPECT_FALSE(rig.Dev->Open());
    EXPECT_FALSE(rig.Dev->OpenFailureReason().empty());
}

TEST(Device, DestructionDiscardsPendingMessagesThenClosesThePort) {
    TMidiRig rig;
    auto& ch = rig.Dev->Channels(0);
    for (uint8_t n : {60, 64, 67}) {
        ch.NoteOn(n, 100);
        ch.NoteOffDelayed(300, n);
    }
    // One step short of 300, so the three note-offs are still pending when the device goes.
    rig.Clock->Advance(299);
    rig.Dev.reset();
    // The rig shares the recording service with the device, so it can still be read after the
    // device is gone. A note-off in this list would mean that pending messages were flushed
    // instead of discarded.
    EXPECT_EQ(rig.Sent(), (std::vector<uint32_t>{Word(0x90, 60, 100), Word(0x90, 64, 100), Word(0x90, 67, 100)}));
    EXPECT_EQ(rig.Rec->OpenPort(), -1);
    EXPECT_EQ(rig.Rec->CloseCalls(), 1);
}
