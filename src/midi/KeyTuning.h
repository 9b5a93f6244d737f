#pragma once
// Every key of the built-in synthesizer in tune: each key of an instrument is
// rendered once offline, its fundamental found, and the deviation from equal
// temperament corrected through FluidSynth's key tuning. What was measured is
// kept in the user's cache folder, keyed by the soundfont file and preset, so
// later starts pay nothing.
#include <fluidsynth/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

// The settings that shape the sound, shared by the built-in synthesizer and
// the one that measures for it, so that both render alike.
void SetSoundSettings(fluid_settings_t* settings, double sampleRate);

// Cents from A4 = 440 Hz to a4Hz.
double ReferenceCents(double a4Hz);

// A soundfont file as it was when measured: another size or time of change
// is another file.
struct TFontStamp {
    std::string Path;  // absolute
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const TFontStamp&) const = default;
};
// Throws std::runtime_error when the file cannot be looked at.
TFontStamp StampOf(const std::string& path);

struct TPresetId {
    int Bank = 0, Program = 0;
    bool operator==(const TPresetId&) const = default;
};

// The measured keys of one preset: for each of MIDI 36 .. 96 the cents that
// bring its fundamental to equal temperament; none for a key that did not
// sound or could not be measured.
struct TKeyCorrections {
    static constexpr int First = 36, Last = 96, Count = Last - First + 1;
    std::array<std::optional<double>, Count> Cents{};

    std::optional<double> At(int key) const;
    // The largest correction in use, in cents (0 with none measured).
    double Worst() const;
    // FluidSynth's key tuning at A4 = a4Hz: each key's pitch in cents. A key
    // outside the measured range takes its nearest measured key's
    // correction (it plays the same recording); an unmeasured one none.
    std::array<double, 128> KeyPitches(double a4Hz) const;
};

// How the keys are measured: as the program plays them.
struct TMeasureParams {
    double SampleRate = 48000;
    int Velocity = 127;  // every chord and tone of the program is played at 127
    bool operator==(const TMeasureParams&) const = default;
};

// Renders each key 36 .. 96 of the preset offline on a synthesizer of its own
// (no audio driver), with a key tuning in place, finds each fundamental and
// corrects, then measures once more to take up what the first pass left.
// None when stop was requested. Throws std::runtime_error when the soundfont
// cannot be loaded. A preset the soundfont lacks measures as silent keys.
std::optional<TKeyCorrections> MeasurePreset(const std::string& font, TPresetId preset, const TMeasureParams& params,
                                             std::stop_token stop = {});
// How far each key 36 .. 96 of the preset sounds from equal temperament at
// A4 = a4Hz, in cents, with the corrections k applied (empty: as the
// soundfont has it). Rendering and analysis as MeasurePreset's; throws as it
// does; none when stop was requested.
std::optional<TKeyCorrections> DeviationsWith(const std::string& font, TPresetId preset, const TMeasureParams& params,
                                              const TKeyCorrections& k, double a4Hz, std::stop_token stop = {});

// The tone that is measured: a key held as the pitch test holds it, its
// fundamental taken over that second, past the onset (hammer noise, a pitch
// settling). A sampled piano's fundamental drifts by several cents over a
// note (its strings beat, a loop sits elsewhere), so what counts is the tone
// as it is heard.
inline constexpr double kMeasureLeadSeconds = 0.05, kMeasureSeconds = 0.95;

// The measured corrections, one small text file per soundfont and preset.
class TTuningCache {
public:
    // folder empty: DefaultFolder().
    explicit TTuningCache(std::string folder = {});
    // $XDG_CACHE_HOME/sorvenna/tuning, else ~/.cache/sorvenna/tuning.
    static std::string DefaultFolder();
    const std::string& Folder() const { return FFolder; }

    // None when nothing is kept for exactly this file, preset and measuring,
    // or what is kept is damaged (it is then measured again and replaced).
    std::optional<TKeyCorrections> Load(const TFontStamp& font, TPresetId preset, const TMeasureParams& params) const;
    // Atomically; throws when the file cannot be written.
    void Save(const TFontStamp& font, TPresetId preset, const TMeasureParams& params, const TKeyCorrections& k) const;
    std::string FileFor(const TFontStamp& font, TPresetId preset, const TMeasureParams& params) const;

private:
    std::string FFolder;
};
