// The chord rule over a real device, a recording port and a fake clock.
#include <gtest/gtest.h>

#include "ChordPlayer.h"
#include "MidiRig.h"

namespace {

// Bytes are packed status first: for channel 0 this is 0x78B0, status B0 with controller 120 in
// the next byte and value 0 above it.
constexpr uint32_t AllSoundOff(int ch) { return 0xB0u | ch | (120u << 8); }
// Velocity 0 counts as a note-off in MIDI, so the tests write releases as NoteOn(note, 0).
constexpr uint32_t NoteOn(int note, int vel) { return 0x90u | (note << 8) | (vel << 16); }

std::vector<uint32_t> Silence() {
    std::vector<uint32_t> out;
    for (int ch = 0; ch < 16; ++ch) out.push_back(AllSoundOff(ch));
    return out;
}

std::vector<uint32_t> Then(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ChordPlayer, TopNoteAccentedAndReleasedAfter300ms) {
    TMidiRig rig({"p"});
    TChordPlayer player(*rig.Dev);
    player.Play({64, 72, 60}, 90);
    rig.Clock->Settle();
    EXPECT_EQ(rig.Sent(), Then(Silence(), {NoteOn(64, 90), NoteOn(72, 127), NoteOn(60, 90)}));
    rig.Clock->Advance(299);
    // Still 16 silence messages plus 3 note-ons: the release is due at 300 ms, one more step of
    // the clock.
    EXPECT_EQ(rig.Sent().size(), 19u);
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent(), Then(Then(Silence(), {NoteOn(64, 90), NoteOn(72, 127), NoteOn(60, 90)}),
                               {NoteOn(64, 0), NoteOn(72, 0), NoteOn(60, 0)}));
}

TEST(ChordPlayer, NextChordWithdrawsThePendingRelease) {
    TMidiRig rig({"p"});
    TChordPlayer player(*rig.Dev);
    player.Play({60});
    rig.Clock->Advance(100);
    player.Play({62});
    rig.Clock->Advance(1000);
    const auto sent = rig.Sent();
    // The first chord's release was due at 300 ms and the second Play came at 100 ms, so no
    // note-off for 60 may appear even after the long advance.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), NoteOn(60, 0)), 0);
    EXPECT_EQ(sent.back(), NoteOn(62, 0));
}

TEST(ChordPlayer, SilenceAndNotesOutsideMidiSendNothingWrong) {
    TMidiRig rig({"p"});
    TChordPlayer player(*rig.Dev);
    player.Play({});
    player.Play({-1, 128, 200});
    rig.Clock->Advance(1000);
    EXPECT_TRUE(rig.Sent().empty());
    player.Play({200, 60, -5});
    rig.Clock->Advance(1000);
    // 200 and -5 are dropped before the top note is chosen, so 60 is the highest left and takes
    // the accent of 127.
    EXPECT_EQ(rig.Sent(), Then(Silence(), {NoteOn(60, 127), NoteOn(60, 0)}));
}

TEST(ChordPlayer, InstrumentPreviewSendsTheProgramFirstAndTheChordAfterItSettled) {
    TMidiRig rig({"p"});
    TChordPlayer player(*rig.Dev);
    player.PreviewInstrument(19, {48, 55});
    rig.Clock->Settle();
    ASSERT_FALSE(rig.Sent().empty());
    EXPECT_EQ(rig.Sent()[0], 0xC0u | (19u << 8)) << "the program goes out before the silence";
    rig.Clock->Advance(TChordPlayer::kProgramSettleMs - 1);
    // One program change and 16 silence messages; the notes wait for the last millisecond.
    EXPECT_EQ(rig.Sent().size(), 17u);
    rig.Clock->Advance(1);
    EXPECT_EQ(rig.Sent(), Then(Then({0xC0u | (19u << 8)}, Silence()), {NoteOn(48, 127), NoteOn(55, 127)}));
}
