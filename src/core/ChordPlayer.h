#pragma once
// How the program sounds a chord: everything else silenced, the chord on
// channel 0 with its top note accented, released after 300 ms.
#include <cstdint>

#include "TrainingMenu.h"
#include "uMidi.h"

class TChordPlayer {
public:
    static constexpr int32_t kReleaseMs = 300;
    // Time an instrument change is given before the preview chord: some
    // synthesizers switch programs only between notes.
    static constexpr int32_t kProgramSettleMs = 100;

    explicit TChordPlayer(TMidiDevice& device) : FDevice(device) {}

    // Notes outside 0..127 cannot be sent as MIDI data and are skipped. The
    // top note sounds at velocity 127, the others at lowVelocity, for releaseMs.
    void Play(const TChord& c, uint8_t lowVelocity = 127, int32_t delay = 0, int32_t releaseMs = kReleaseMs);
    // The instrument goes out first, then the chord once it has settled; the
    // caller never waits. A program outside 0..127 sends nothing.
    void PreviewInstrument(int program, const TChord& c, uint8_t lowVelocity = 127);

private:
    TMidiDevice& FDevice;
};
