#include "ChordPlayer.h"

#include <algorithm>
#include <optional>

namespace {

bool IsMidiNote(int32_t n) { return n >= 0 && n <= 127; }

}  // namespace

void TChordPlayer::Play(const TChord& c, uint8_t lowVelocity, int32_t delay, int32_t releaseMs) {
    std::optional<int32_t> top;
    for (int32_t n : c)
        if (IsMidiNote(n)) top = std::max(top.value_or(n), n);
    if (!top) return;
    FDevice.AllSoundOff();
    TMidiChannel& ch = FDevice.Channels(0);
    for (int32_t note : c) {
        if (!IsMidiNote(note)) continue;
        const auto n = static_cast<uint8_t>(note);
        ch.NoteOnDelayed(delay, n, note == *top ? 127 : lowVelocity);
        ch.NoteOffDelayed(delay + releaseMs, n);
    }
}

void TChordPlayer::PreviewInstrument(int program, const TChord& c, uint8_t lowVelocity) {
    if (program < 0 || program > 127) return;
    // Sent at once rather than queued: the chord's all-sound-off withdraws
    // channel 0's pending messages, the program change among them.
    FDevice.SendShortMsg(TMidiChannel::MakeShortMsg(0, 0xC, program, 0));
    Play(c, lowVelocity, kProgramSettleMs);
}
