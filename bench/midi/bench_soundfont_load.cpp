// What serving the soundfont as the program plays it (its velocity-127
// recordings, stereo pairs mixed, each cut after a few seconds) costs and
// saves, per Debian soundfont, against FluidSynth loading the file itself in
// the same process: the time to load the file and to choose its piano (its
// samples loaded), and the piano's sample memory (FluidSynth's, as malloc
// counts it). Each round makes a new synth, so no samples are shared.
#include <fluidsynth.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "KeyTuning.h"
#include "SoundFontLoader.h"

using namespace std::chrono;

namespace {

struct TRound {
    double LoadMs = 0, PianoMs = 0, PianoMb = 0;
};

double InUseMb() { return double(mallinfo2().uordblks + mallinfo2().hblkhd) / (1 << 20); }

TRound Round(const char* font, bool ours) {
    fluid_settings_t* settings = new_fluid_settings();
    SetSoundSettings(settings, 48000);
    fluid_synth_t* synth = new_fluid_synth(settings);
    TRound r;
    auto t = steady_clock::now();
    const int id = ours ? LoadSoundFont(synth, settings, font) : fluid_synth_sfload(synth, font, 0);
    r.LoadMs = duration<double, std::milli>(steady_clock::now() - t).count();
    const double before = InUseMb();
    t = steady_clock::now();
    fluid_synth_program_select(synth, 0, id, 0, 0);
    r.PianoMs = duration<double, std::milli>(steady_clock::now() - t).count();
    r.PianoMb = InUseMb() - before;
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    const std::pair<const char*, const char*> fonts[] = {
        {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        {"FluidR3_GM", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
        {"MuseScore General Lite", "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"},
    };
    std::printf("median of 5 rounds each; FluidSynth's own loading, then ours and ours/its\n");
    std::printf("%-24s %18s %18s %18s\n", "soundfont", "load (ms)", "piano (ms)", "piano samples (MB)");
    for (const auto& [name, font] : fonts) {
        if (!std::filesystem::exists(font)) {
            std::printf("%-24s not installed\n", name);
            continue;
        }
        std::vector<double> v[2][3];
        for (int i = 0; i < 5; ++i)
            for (int ours = 0; ours < 2; ++ours) {
                const TRound r = Round(font, ours);
                v[ours][0].push_back(r.LoadMs), v[ours][1].push_back(r.PianoMs), v[ours][2].push_back(r.PianoMb);
            }
        std::printf("%-24s", name);
        for (int k = 0; k < 3; ++k) {
            const double plain = Median(v[0][k]), ours = Median(v[1][k]);
            std::printf(" %6.1f %6.1f %4.2f", plain, ours, ours / plain);
        }
        std::printf("\n");
    }
}
