// How long the built-in synthesizer's Open takes with each installed
// soundfont, with an audio driver where one can be had and render-only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "SynthPort.h"

using namespace std::chrono;
namespace fs = std::filesystem;

// Times Open alone: the synth is constructed before the first clock reading and destroyed on
// return, so each call opens a new service. ok and reason carry the outcome back to the caller.
static double OpenMs(const std::string& font, bool audio, std::string& reason, bool& ok) {
    TSynthOptions o;
    o.SoundFont = font;
    o.AudioOutput = audio;
    TSynthPortService synth(o);
    auto t0 = steady_clock::now();
    ok = synth.Open(0, reason);
    double ms = duration<double, std::milli>(steady_clock::now() - t0).count();
    // A chord right after Open must sound: time the first note-ons too.
    if (ok && !audio) {
        // Shifts bind tighter than |, so status, note and velocity fill successive bytes from the
        // lowest: note 60 at velocity 100 gives 0x643C90.
        for (uint32_t n : {60u, 64u, 67u}) synth.Send(0x90 | n << 8 | 100u << 16);
        std::vector<float> l(256), r(256);
        synth.Render(l.data(), r.data(), 256);
    }
    return ms;
}

int main() {
    std::set<fs::path> fonts;
    // Canonical paths in a set make a font reached through several links or folders count once.
    for (auto& c : TSynthPortService::SoundFontCandidates())
        if (std::error_code ec; fs::is_regular_file(c, ec)) fonts.insert(fs::canonical(c));
    for (const char* dir : {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/share/soundfonts"})
        if (std::error_code ec; fs::is_directory(dir, ec))
            for (auto& e : fs::directory_iterator(dir, ec))
                if (fs::is_regular_file(e.path(), ec)) fonts.insert(fs::canonical(e.path()));
    if (fonts.empty()) std::printf("no soundfont installed\n");

    for (auto& f : fonts) {
        for (bool audio : {false, true}) {
            std::vector<double> ms;
            std::string reason;
            bool ok = false;
            // ok and reason are overwritten by each round, so the printed outcome is the last
            // one's.
            for (int i = 0; i < 7; ++i) ms.push_back(OpenMs(f, audio, reason, ok));
            std::sort(ms.begin(), ms.end());
            // With seven sorted times the median is ms[3]. The joined failure string lives until
            // printf returns, so its c_str() stays valid.
            std::printf("%-45s %-12s median %7.1f ms  max %7.1f ms  %s\n", f.c_str(), audio ? "audio" : "render-only",
                        ms[ms.size() / 2], ms.back(), ok ? "opened" : ("failed: " + reason).c_str());
        }
    }
}
