// Every key in tune: the fundamental's measure, the key tuning made of it,
// its cache, and the built-in synthesizer rendered offline over MIDI 36-96
// at 440 and 442 Hz with each Debian soundfont that is installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "Fundamental.h"
#include "KeyTuning.h"
#include "SoundAnalysis.h"
#include "SynthPort.h"
#include "TempFolder.h"
#include "TinySoundFont.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Rendered sound is analysed at this rate too: a synthesizer running at another would seem out of
// tune by the ratio of the two.
constexpr double Rate = 48000;

// Key 69 gives a4 itself and each 12 keys double it: key 81 at 440 is 880 Hz.
double EtHz(int key, double a4) { return a4 * std::exp2((key - 69) / 12.0); }

std::vector<float> Tone(std::initializer_list<std::pair<double, double>> partials, double seconds, double decay = 0) {
    std::vector<float> x(size_t(seconds * Rate));
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = double(i) / Rate;
        double v = 0;
        for (auto [hz, amp] : partials) v += amp * std::sin(2 * std::numbers::pi * hz * t + hz);
        x[i] = float(v * std::exp(-decay * t));
    }
    return x;
}

TEST(Fundamental, FindsThePartialsMeanFrequency) {
    struct Case {
        const char* what;
        std::vector<float> x;
        double guess;
        std::optional<double> want;  // cents from the guess; -1: see below
    };
    const double a = 110;
    const Case cases[] = {
        {"a sine 7 cents sharp", Tone({{a * std::exp2(7 / 1200.0), 0.5}}, 0.95), a, 7},
        {"a sine 40 cents sharp", Tone({{a * std::exp2(40 / 1200.0), 0.5}}, 0.95), a, 40},
        {"a low C with its overtones stronger than itself", Tone({{65.4, 0.1}, {130.8, 0.5}, {196.3, 0.4}}, 0.95), 65.4,
         0},
        {"a high tone dying away", Tone({{2093 * std::exp2(12 / 1200.0), 0.5}, {4186, 0.2}}, 0.95, 6), 2093, 12},
        // Two strings 4 cents apart, the lower twice as strong: between them,
        // nearer the stronger, where the spectrum's centre of gravity is.
        {"two beating strings", Tone({{a, 0.4}, {a * std::exp2(4 / 1200.0), 0.2}}, 0.95), a, -1},
        {"a tone a semitone away", Tone({{a * std::exp2(100 / 1200.0), 0.5}}, 0.95), a, std::nullopt},
        {"silence", std::vector<float>(45600), a, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hz = FundamentalHz(c.x.data(), c.x.size(), Rate, c.guess);
        // An empty result is a proper answer, expected when there is no sound or when the tone
        // lies too far from the guess. The assertion also protects the dereference of want below.
        ASSERT_EQ(hz.has_value(), c.want.has_value());
        if (!hz) continue;
        if (*c.want >= 0) {
            EXPECT_NEAR(CentsBetween(*hz, c.guess), *c.want, 0.01);
        } else {
            // The guess is the lower string, and the middle of the pair is 2 cents above it, so
            // these bounds are the half nearer the stronger string. The centroid then fixes the
            // exact place.
            EXPECT_GT(CentsBetween(*hz, c.guess), 0);
            EXPECT_LT(CentsBetween(*hz, c.guess), 2);
            EXPECT_NEAR(CentsBetween(*hz, c.guess), CentsBetween(SpectralCentroidHz(c.x, Rate, c.guess), c.guess),
                        0.01);
        }
    }
}

TEST(KeyTuning, KeyPitchesAreWholeCentsNearestToTheNeed) {
    TKeyCorrections k;
    k.Cents[0] = -3.4;                           // key 36
    k.Cents[69 - TKeyCorrections::First] = 2.6;  // A4
    k.Cents[TKeyCorrections::Count - 1] = 13.2;  // key 96
    // A pitch is the key times 100 plus cents, rounded once after everything is added. For A4 at
    // 442 Hz, 7.85 + 2.6 = 10.45 gives 6910; rounding the parts first would give 8 + 3 and so
    // 6911.
    const auto at440 = k.KeyPitches(440), at442 = k.KeyPitches(442);
    EXPECT_EQ(at440[69], 6903);
    EXPECT_EQ(at442[69], 6910) << "7.85 + 2.6 cents";
    EXPECT_EQ(at440[60], 6000) << "not measured: equal temperament";
    EXPECT_EQ(at442[60], 6008);
    EXPECT_EQ(at440[20], 1997) << "below 36: the lowest measured key's correction";
    EXPECT_EQ(at440[127], 12713) << "above 96: the highest's";
    EXPECT_EQ(TKeyCorrections{}.KeyPitches(415)[69], 6900 - 101) << "415 Hz is 101.2 cents down";
}

TEST(TuningCache, KeepsWhatWasMeasuredForThatFileAndPresetOnly) {
    TTempDir dir;
    const TTuningCache cache(dir.File("cache/tuning"));
    const TFontStamp font{"/fonts/piano.sf2", 1234, 99};
    const TMeasureParams params;
    TKeyCorrections k;
    // Both values survive the trip through decimal text exactly, so the loaded corrections can be
    // compared for equality. The keys left unset must come back unset as well.
    k.Cents[0] = -3.25;
    k.Cents[5] = 0.5;
    cache.Save(font, {0, 0}, params, k);
    const auto back = cache.Load(font, {0, 0}, params);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Cents, k.Cents);

    auto changed = font;
    changed.ModifiedNs = 100;
    EXPECT_FALSE(cache.Load(changed, {0, 0}, params)) << "a changed file is measured again";
    // Starting again from the original stamp leaves the size as the only difference, so each check
    // shows that its own field counts.
    changed = font;
    changed.Size = 1235;
    EXPECT_FALSE(cache.Load(changed, {0, 0}, params));
    EXPECT_FALSE(cache.Load(font, {0, 19}, params)) << "another preset";
    EXPECT_FALSE(cache.Load(font, {0, 0}, TMeasureParams{44100, 127})) << "another sample rate";
}

TEST(TuningCache, ADamagedFileIsAMiss) {
    TTempDir dir;
    const TTuningCache cache(dir.Path);
    const TFontStamp font{"/fonts/piano.sf2", 1234, 99};
    const TMeasureParams params;
    TKeyCorrections k;
    k.Cents[0] = -3.25;
    cache.Save(font, {0, 0}, params, k);
    const std::string file = cache.FileFor(font, {0, 0}, params);
    std::string good;
    {
        // The block closes the file before the damaged versions are written over it.
        std::ifstream in(file);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Works on a fresh copy each time, so every case has a single damage. If the text looked for
    // is not there, find gives npos and replace throws, so a changed file format stops the test
    // instead of passing an undamaged file.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Some of these would still parse: nan and -3000 are readable as numbers and must be refused
    // for their value, and 97 is one key past the last measured one.
    const std::pair<const char*, std::string> damages[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a key missing", replace("37 -\n", "")},
        {"a value garbled", replace("36 -3.2500", "36 -3.2x")},
        {"a value no number", replace("36 -3.2500", "36 nan")},
        {"a value far too large", replace("36 -3.2500", "36 -3000")},
        {"a line too many", good + "97 0\n"},
        {"another key's header", replace("preset 0 0", "preset 0 1")},
    };
    for (const auto& [what, text] : damages) {
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before Load reads it.
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(cache.Load(font, {0, 0}, params)) << what;
    }
}

TEST(TuningCache, LivesInTheUsersCacheFolder) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    // The value is copied because setenv may overwrite or free what getenv pointed to; afterwards
    // old only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", "/home/a/.cache-x", 1);
    EXPECT_EQ(TTuningCache::DefaultFolder(), "/home/a/.cache-x/sorvenna/tuning");
    // The XDG rules allow absolute paths only, so a relative one is ignored and the folder under
    // HOME is used.
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(TTuningCache::DefaultFolder(), std::string(std::getenv("HOME")) + "/.cache/sorvenna/tuning");
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

// The built-in synthesizer as the program uses it, rendered offline: each key
// held for the measured second, checked by the brute-force spectrum.
class InTune : public testing::Test {
protected:
    std::shared_ptr<TSynthPortService> Open(const std::string& font) {
        TSynthOptions o;
        o.AudioOutput = false;
        o.SoundFont = font;
        // A cache folder of the test's own makes the synthesizer measure the font afresh and
        // leaves the user's cache untouched.
        o.TuningCache = Dir.Path;
        auto synth = std::make_shared<TSynthPortService>(o);
        std::string reason;
        EXPECT_TRUE(synth->Open(0, reason)) << reason;
        // Being in tune proves nothing if another soundfont was loaded in place of this one.
        EXPECT_EQ(synth->SoundFontPath(), font);
        return synth;
    }

    // Cents each key 36-96 sounds off equal temperament at a4.
    static std::vector<double> Deviations(TSynthPortService& synth, double a4) {
        // Each key is rendered for lead + frames samples, but only those after the lead are
        // analysed, which keeps the start of the note out of the measure.
        const int lead = int(kMeasureLeadSeconds * Rate), frames = int(kMeasureSeconds * Rate);
        std::vector<float> l(size_t(lead + frames)), r(l.size()), mono(static_cast<size_t>(frames));
        std::vector<double> cents;
        for (int key = 36; key <= 96; ++key) {
            synth.Send(0x90 | uint32_t(key) << 8 | 127u << 16);
            EXPECT_TRUE(synth.Render(l.data(), r.data(), lead + frames));
            // Without this the key would sound on into the next one's rendering and pull its
            // centroid.
            synth.Send(0xB0 | 120u << 8);  // all sound off
            for (int i = 0; i < frames; ++i) mono[size_t(i)] = 0.5f * (l[size_t(lead + i)] + r[size_t(lead + i)]);
            cents.push_back(CentsBetween(SpectralCentroidHz(mono, Rate, EtHz(key, a4)), EtHz(key, a4)));
        }
        return cents;
    }

    void ExpectInTune(const std::string& font) {
        // The skip returns from this helper only, so a test that calls it should have nothing
        // after the call that needs the font.
        if (!fs::exists(font)) GTEST_SKIP() << font << " is not installed";
        auto synth = Open(font);
        ASSERT_TRUE(synth->WaitUntilReady(0, 120s));
        ASSERT_TRUE(synth->Corrections(0)) << "measured";
        // The second round changes the reference on the synthesizer already open. 442 lies 7.85
        // cents above 440, so a reference that was ignored would miss the 1 cent limit on every
        // key.
        for (double a4 : {440.0, 442.0}) {
            synth->SetReferencePitch(a4);
            const auto cents = Deviations(*synth, a4);
            for (int key = 36; key <= 96; ++key)
                EXPECT_NEAR(cents[size_t(key - 36)], 0, 1.0) << "key " << key << " at A4 = " << a4;
        }
    }

    TTempDir Dir;
};

TEST_F(InTune, TimGM6mb) { ExpectInTune("/usr/share/sounds/sf2/TimGM6mb.sf2"); }
TEST_F(InTune, FluidR3_GM) { ExpectInTune("/usr/share/sounds/sf2/FluidR3_GM.sf2"); }
TEST_F(InTune, MuseScoreGeneral) { ExpectInTune("/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"); }

TEST_F(InTune, AKnownDetuningIsMeasuredAndTakenOut) {
    const std::string font = Dir.File("detuned.sf2");
    // Key 40 sounds 30 cents sharp and key 90 sounds 20 flat. The corrections have the opposite
    // sign, with 0.4 added for the flat sample: -30 + 0.4 = -29.6 and 20 + 0.4 = 20.4.
    WriteTinySoundFont(font, {{0, 0, "Sine", 30, -20}});
    auto synth = Open(font);
    ASSERT_TRUE(synth->WaitUntilReady(0, 60s));
    const auto k = synth->Corrections(0);
    ASSERT_TRUE(k);
    // The sample is 0.4 cents flat of what its header says.
    EXPECT_NEAR(*k->At(40), -29.6, 0.1);
    EXPECT_NEAR(*k->At(90), 20.4, 0.1);
    // Key pitches are whole cents, so up to half a cent can remain after correction; the limit
    // leaves a tenth more for the measuring.
    for (double cents : Deviations(*synth, 440)) EXPECT_NEAR(cents, 0, 0.6);
}

}  // namespace
