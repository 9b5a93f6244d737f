#pragma once
// Small SoundFont 2 files for tests, written on the spot: a looped sine on
// every key, each preset with fine tunings of its own, so that a test knows
// how far off each key sounds.
#include <string>
#include <vector>

struct TTinyPreset {
    int Bank = 0, Program = 0;
    std::string Name = "Sine";
    // Cents each key sounds above equal temperament (besides a remainder of
    // under half a cent): keys below 64, and 64 and up.
    int LowCents = 0, HighCents = 0;
};

// Writes a SoundFont 2 file with these presets to path; throws std::runtime_error.
void WriteTinySoundFont(const std::string& path, const std::vector<TTinyPreset>& presets);
