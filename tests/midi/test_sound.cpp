// The built-in synthesizer rendered offline: the chord played through a
// channel is heard at its pitches, a program change changes the instrument,
// all-sound-off silences at once, a loud chord does not clip.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <numbers>

#include "MidiRig.h"
#include "SoundAnalysis.h"
#include "SynthPort.h"

namespace {

constexpr double Rate = 48000;

double Peak(const std::vector<float>& x) {
    double p = 0;
    for (float v : x) p = std::max(p, double(std::fabs(v)));
    return p;
}

double Rms(const std::vector<float>& x) {
    double e = 0;
    for (float v : x) e += double(v) * v;
    return std::sqrt(e / x.size());
}

class SynthSound : public testing::Test {
protected:
    void SetUp() override {
        TSynthOptions options;
        options.AudioOutput = false;
        options.SampleRate = Rate;
        // The small soundfont where it is installed: its piano loads and measures in a moment.
        if (std::filesystem::exists(SmallFont)) options.SoundFont = SmallFont;
        options.TuningCache = Cache;
        Synth = std::make_shared<TSynthPortService>(options);
        Dev = std::make_unique<TMidiDevice>(16, ShareService(Synth), Clock);
        ASSERT_EQ(Dev->DeviceList().at(0), "内蔵シンセサイザー");
        if (!Dev->Open()) GTEST_SKIP() << "no General MIDI soundfont here: " << Dev->OpenFailureReason();
    }

    void PlayChord(std::initializer_list<uint8_t> notes, uint8_t vel) {
        Dev->AllSoundOff();
        for (uint8_t n : notes) {
            Dev->Channels(0).NoteOn(n, vel);
            Dev->Channels(0).NoteOffDelayed(300, n);
        }
        Clock->Settle();  // the note-ons have reached the synth
    }

    // Mono mix of the next `seconds` of output.
    std::vector<float> Render(double seconds) {
        int frames = int(seconds * Rate);
        std::vector<float> l(frames), r(frames), mono(frames);
        EXPECT_TRUE(Synth->Render(l.data(), r.data(), frames));
        for (int i = 0; i < frames; ++i) mono[i] = 0.5f * (l[i] + r[i]);
        return mono;
    }

    static constexpr const char* SmallFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    std::string Cache = (std::filesystem::temp_directory_path() / "sorvenna-sound-tests").string();
    std::shared_ptr<TFakeMidiClock> Clock = std::make_shared<TFakeMidiClock>();
    std::shared_ptr<TSynthPortService> Synth;
    std::unique_ptr<TMidiDevice> Dev;
};

TEST_F(SynthSound, AChordSoundsAtItsPitchesAndNotAtTheirNeighbours) {
    PlayChord({60, 64, 67}, 100);
    Render(0.05);  // past the attack
    auto x = Render(0.5);
    double weakest = 1e300, strongest_neighbour = 0;
    for (double hz : {261.63, 329.63, 392.0}) weakest = std::min(weakest, PowerAt(x, hz, Rate));
    // Semitones next to the chord's notes, none of them a harmonic of it.
    for (double hz : {246.94, 277.18, 311.13, 349.23, 369.99, 415.3})
        strongest_neighbour = std::max(strongest_neighbour, PowerAt(x, hz, Rate));
    EXPECT_GT(weakest, 1000 * strongest_neighbour) << weakest << " vs " << strongest_neighbour;
}

TEST_F(SynthSound, AProgramChangeSelectsAnotherInstrument) {
    PlayChord({69}, 100);
    Render(0.05);
    auto piano = Render(0.5);

    Dev->Channels(0).PChange(19);  // church organ
    // Let it go out first: the chord's all-sound-off withdraws the channel's pending messages.
    Clock->Settle();
    PlayChord({69}, 100);
    int sfont = 0, bank = 0, preset = -1;
    ASSERT_EQ(fluid_synth_get_program(Synth->Synth(), 0, &sfont, &bank, &preset), FLUID_OK);
    EXPECT_EQ(preset, 19);
    Render(0.05);
    auto organ = Render(0.5);

    // Both sound at 440 Hz, with different overtones.
    auto profile = [](const std::vector<float>& x) {
        double f = PowerAt(x, 440, Rate);
        return std::vector<double>{PowerAt(x, 880, Rate) / f, PowerAt(x, 1320, Rate) / f, PowerAt(x, 1760, Rate) / f};
    };
    auto p = profile(piano), o = profile(organ);
    double distance = 0;
    for (int i = 0; i < 3; ++i) distance += std::fabs(std::log10(p[i] / o[i]));
    EXPECT_GT(distance, 1.0) << "overtone profiles hardly differ";
}

TEST_F(SynthSound, AllSoundOffSilencesWithinAFewMilliseconds) {
    PlayChord({60, 64, 67}, 127);
    Render(0.2);
    ASSERT_GT(Rms(Render(0.01)), 1e-3);
    Dev->AllSoundOff();
    Clock->Settle();
    Render(0.005);
    EXPECT_LT(Peak(Render(0.05)), 1e-4);
}

TEST_F(SynthSound, ALoudFullChordDoesNotClip) {
    PlayChord({36, 48, 55, 60, 64, 67, 72, 76}, 127);
    double peak = Peak(Render(1.0));
    EXPECT_GT(peak, 0.05);
    EXPECT_LT(peak, 1.0);
}

}  // namespace
