#pragma once
// Small SoundFont 2 (or SF3) files for tests, written on the spot: a looped
// sine on every key, each preset with fine tunings of its own, so that a test knows
// how far off each key sounds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TTinyPreset {
    int Bank = 0, Program = 0;
    std::string Name = "Sine";
    // Cents each key sounds above equal temperament (besides a remainder of
    // under half a cent): keys below 64, and 64 and up.
    int LowCents = 0, HighCents = 0;
    // A soft layer besides, for velocities below 100, every key this many
    // cents off; the cents above are then the loud layer's (100-127).
    std::optional<int> SoftCents;
};

// Writes a SoundFont 2 file with these presets to path, or with ogg an SF3
// whose sine is Ogg Vorbis; throws std::runtime_error.
void WriteTinySoundFont(const std::string& path, const std::vector<TTinyPreset>& presets, bool ogg = false);

// One mono Ogg Vorbis stream of these 16-bit frames, as an SF3 stores a sample.
std::string OggVorbis(const std::vector<int16_t>& frames, int rate);
