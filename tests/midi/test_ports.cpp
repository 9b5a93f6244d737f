// Port services: names, wire bytes, the combined list, the quiet probing of
// system ports and the synthesizer's soundfont search and failure reasons.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RecordingPort.h"
#include "SynthPort.h"
#include "SystemPorts.h"
#include "uMidi.h"

// Only a number pair at the very end, after a space, is cut. The pair in brackets stays because it
// is part of the name, and "12:3x" stays because it does not end as a number.
TEST(PortNames, LoseTheirChangingClientPortNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"FLUID Synth (1234):Synth input port (1234:0) 128:0", "FLUID Synth (1234):Synth input port (1234:0)"},
        {"USB Keystation 61es:USB Keystation 61es MIDI 1 20:0", "USB Keystation 61es:USB Keystation 61es MIDI 1"},
        {"midi-monitor:input", "midi-monitor:input"},
        {"Port 12:3x", "Port 12:3x"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(StripPortNumbers(in), out) << in;
}

// The length follows from the status alone and not from which bytes are zero: 0x3C90 still gives
// three bytes, with a velocity of 0, while 0xC5 and 0xD0 take one data byte and 0xF8 none.
TEST(ShortMsgBytes, SendsAsManyBytesAsTheStatusTakes) {
    const std::pair<uint32_t, std::vector<uint8_t>> cases[] = {
        {0x00643C90, {0x90, 0x3C, 0x64}},
        {0x00003C90, {0x90, 0x3C, 0x00}},
        {0x000000C5, {0xC5, 0x00}},
        {0x000040D0, {0xD0, 0x40}},
        {0x000078B3, {0xB3, 0x78, 0x00}},
        {0x00402000 | 0xE0, {0xE0, 0x20, 0x40}},
        {0x000000F8, {0xF8}},
        {0x000000F0, {}},  // a system exclusive does not fit in a word
        {0x0000003C, {}},  // no status byte
    };
    for (auto& [word, bytes] : cases) EXPECT_EQ(ShortMsgBytes(word), bytes) << std::hex << word;
}

TEST(PortServiceList, NumbersThePortsOfItsServicesInOrder) {
    auto a = std::make_shared<TRecordingPortService>(std::vector<std::string>{"A"});
    auto b = std::make_shared<TRecordingPortService>(std::vector<std::string>{"B", "C"});
    std::vector<std::unique_ptr<TMidiPortService>> services;
    services.push_back(ShareService(a));
    services.push_back(ShareService(b));
    TPortServiceList list(std::move(services));
    EXPECT_EQ(list.PortNames(), (std::vector<std::string>{"A", "B", "C"}));

    std::string reason;
    // Number 2 is C: the first service has one port, so 2 - 1 = 1 is the number passed on to the
    // second.
    ASSERT_TRUE(list.Open(2, reason));
    EXPECT_EQ(b->OpenPort(), 1);
    list.Send(0x90);
    EXPECT_EQ(b->Count(), 1u);

    ASSERT_TRUE(list.Open(0, reason));
    EXPECT_EQ(b->OpenPort(), -1) << "the other service's port is closed first";
    EXPECT_EQ(a->OpenPort(), 0);

    // Three ports are numbered 0 to 2, so 3 is the first number that belongs to no service.
    EXPECT_FALSE(list.Open(3, reason));
    EXPECT_FALSE(reason.empty());
}

TEST(DefaultPorts, BuiltInSynthFirstAndNoNoiseWithoutSystemMidi) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto names = DefaultPortService()->PortNames();
    // Both captures are ended before the first assertion, since a failing ASSERT leaves the test
    // at once and its output would otherwise still be held back.
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "内蔵シンセサイザー");
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
}

TEST(Synth, OpensWithAnAudioOutputOrSaysWhyNot) {
    TSynthPortService synth;
    std::string reason;
    // Which way this goes depends on the machine. With sound there is no failure to look at, so
    // the test reports itself skipped instead of passed.
    if (synth.Open(0, reason)) {
        EXPECT_FALSE(synth.AudioDriverName().empty());
        GTEST_SKIP() << "audio output through " << synth.AudioDriverName();
    }
    // The usual case on a machine without sound: the reason names the outputs tried.
    EXPECT_NE(reason.find("音声出力"), std::string::npos) << reason;
    EXPECT_NE(reason.find("alsa"), std::string::npos) << reason;
    // A failed Open leaves no half-made synthesizer behind.
    EXPECT_EQ(synth.Synth(), nullptr);
}

TEST(MasterTuning, TheUniversalMessagesForEachReference) {
    using B = std::vector<uint8_t>;
    struct Case {
        double a4;
        // Coarse is the nearest semitone around 0x40. Fine is a 14-bit value centred on 0x2000,
        // with 8192 steps to 100 cents, sent as two 7-bit halves, low half first. For 442 Hz,
        // 0x2283 splits into 0x03 and 0x45. For 415 Hz, coarse goes down one to 0x3F and the 1.27
        // cents left are 104 steps: 8192 - 104 = 8088 = 63 * 128 + 24, so 0x18 and 0x3F.
        uint8_t coarse, fineLsb, fineMsb;
    };
    // 442 Hz: +7.85 cents, 0x2000 + 643 = 0x2283; 415 Hz: -101.3 cents, a
    // semitone down and 1.3 cents more; 466 Hz: +99.4, a semitone up less 0.6.
    const Case cases[] = {
        {440, 0x40, 0x00, 0x40}, {442, 0x40, 0x03, 0x45}, {443, 0x40, 0x44, 0x47},
        {415, 0x3F, 0x18, 0x3F}, {466, 0x41, 0x4E, 0x3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a4);
        EXPECT_EQ(MasterTuningMessages(c.a4),
                  (std::vector<B>{B{0xF0, 0x7F, 0x7F, 0x04, 0x04, 0x00, c.coarse, 0xF7},
                                  B{0xF0, 0x7F, 0x7F, 0x04, 0x03, c.fineLsb, c.fineMsb, 0xF7}}));
    }
}
