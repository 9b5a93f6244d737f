#include "KeyTuning.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "FileStream.h"
#include "Fundamental.h"
#include "SoundFontLoader.h"

namespace fs = std::filesystem;

void SetSoundSettings(fluid_settings_t* settings, double sampleRate) {
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // Samples load when a preset is chosen, and only that preset's: a large
    // soundfont costs the memory of the instrument that plays, not of all 128.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // Louder than FluidSynth's 0.2, which is faint with the GM soundfonts, yet
    // an eight-note chord at velocity 127 peaks at about a quarter of full scale.
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    // Dry: the next question's chord must not hear the reverb tail of the last
    // one, and all-sound-off must mean silence.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
}

double ReferenceCents(double a4Hz) { return CentsBetween(a4Hz, 440.0); }

TFontStamp StampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot look at " + path);
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return {ec ? path : absolute.lexically_normal().string(), uint64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::optional<double> TKeyCorrections::At(int key) const {
    if (key < First || key > Last) return std::nullopt;
    return Cents[size_t(key - First)];
}

double TKeyCorrections::Worst() const {
    double worst = 0;
    for (const auto& c : Cents)
        if (c) worst = std::max(worst, std::fabs(*c));
    return worst;
}

std::array<double, 128> TKeyCorrections::KeyPitches(double a4Hz) const {
    // FluidSynth turns a voice's pitch into a frequency by whole cents (it
    // truncates), so a fraction of the reference pitch or of a correction is
    // lost: each key is given a whole number of cents, the nearest to what
    // it needs, which leaves it within half a cent.
    const double offset = ReferenceCents(a4Hz);
    std::optional<double> lowest, highest;
    for (int k = First; k <= Last && !lowest; ++k) lowest = At(k);
    for (int k = Last; k >= First && !highest; --k) highest = At(k);
    std::array<double, 128> pitches{};
    for (int k = 0; k < 128; ++k) {
        const std::optional<double> c = k < First ? lowest : k > Last ? highest : At(k);
        pitches[size_t(k)] = 100.0 * k + std::round(offset + c.value_or(0));
    }
    return pitches;
}

namespace {

struct TSynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

// One synthesizer for all of a preset's passes: a large preset's samples take
// seconds to load.
class TPresetRenderer {
public:
    TPresetRenderer(const std::string& font, TPresetId preset, const TMeasureParams& params) : FParams(params) {
        FSettings.reset(new_fluid_settings());
        if (!FSettings) throw std::runtime_error("FluidSynth has no settings");
        SetSoundSettings(FSettings.get(), params.SampleRate);
        FSynth.reset(new_fluid_synth(FSettings.get()));
        if (!FSynth) throw std::runtime_error("FluidSynth did not start");
        const int id = LoadSoundFont(FSynth.get(), FSettings.get(), font);
        if (id == FLUID_FAILED) throw std::runtime_error("cannot load the soundfont " + font);
        FHasPreset = fluid_synth_program_select(FSynth.get(), 0, id, preset.Bank, preset.Program) == FLUID_OK;
    }

    std::optional<TKeyCorrections> Deviations(const TKeyCorrections& k, double a4Hz, std::stop_token stop) {
        TKeyCorrections found;
        if (!FHasPreset) return found;
        const auto pitches = k.KeyPitches(a4Hz);
        fluid_synth_activate_key_tuning(FSynth.get(), 0, 0, "measure", pitches.data(), 0);
        fluid_synth_activate_tuning(FSynth.get(), 0, 0, 0, 0);
        const int lead = int(kMeasureLeadSeconds * FParams.SampleRate), frames = int(kMeasureSeconds * FParams.SampleRate);
        std::vector<float> left(size_t(lead + frames)), right(left.size()), mono(static_cast<size_t>(frames));
        for (int key = TKeyCorrections::First; key <= TKeyCorrections::Last; ++key) {
            if (stop.stop_requested()) return std::nullopt;
            fluid_synth_noteon(FSynth.get(), 0, key, FParams.Velocity);
            fluid_synth_write_float(FSynth.get(), lead + frames, left.data(), 0, 1, right.data(), 0, 1);
            fluid_synth_all_sounds_off(FSynth.get(), 0);
            for (int i = 0; i < frames; ++i)
                mono[size_t(i)] = 0.5f * (left[size_t(lead + i)] + right[size_t(lead + i)]);
            const double want = a4Hz * std::exp2((key - 69) / 12.0);
            if (const auto hz = FundamentalHz(mono.data(), mono.size(), FParams.SampleRate, want))
                found.Cents[size_t(key - TKeyCorrections::First)] = CentsBetween(*hz, want);
        }
        return found;
    }

private:
    TMeasureParams FParams;
    std::unique_ptr<fluid_settings_t, TSynthDeleter> FSettings;
    std::unique_ptr<fluid_synth_t, TSynthDeleter> FSynth;
    bool FHasPreset = false;
};

}  // namespace

std::optional<TKeyCorrections> DeviationsWith(const std::string& font, TPresetId preset, const TMeasureParams& params,
                                              const TKeyCorrections& k, double a4Hz, std::stop_token stop) {
    return TPresetRenderer(font, preset, params).Deviations(k, a4Hz, stop);
}

std::optional<TKeyCorrections> MeasurePreset(const std::string& font, TPresetId preset, const TMeasureParams& params,
                                             std::stop_token stop) {
    TPresetRenderer render(font, preset, params);
    const auto first = render.Deviations({}, 440, stop);
    if (!first) return std::nullopt;
    TKeyCorrections k;
    for (size_t i = 0; i < k.Cents.size(); ++i)
        if (first->Cents[i]) k.Cents[i] = -*first->Cents[i];
    // A soundfont may tune its keys off a root key (scale tuning other than
    // 100 cents a key), so that one key's correction moves its neighbours:
    // what the first pass left is measured and taken up once more, from the
    // whole cents that were applied.
    const auto second = render.Deviations(k, 440, stop);
    if (!second) return std::nullopt;
    for (size_t i = 0; i < k.Cents.size(); ++i)
        if (k.Cents[i] && second->Cents[i]) *k.Cents[i] = std::round(*k.Cents[i]) - *second->Cents[i];
    return k;
}

// ---- TTuningCache ----

namespace {

// 2: the soundfont is measured as it plays, kept to its velocity-127 recordings.
// 3: and with its stereo pairs mixed, its recordings cut.
constexpr const char* CacheHeader = "sorvenna key tuning 3";
// Far more than any soundfont's error: a larger figure is damage.
constexpr double MaxCents = 200;

std::string FormatKey(const TFontStamp& font, TPresetId preset, const TMeasureParams& params) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << CacheHeader << "\nfont " << font.Path << "\nsize " << font.Size << "\nmodified " << font.ModifiedNs
      << "\npreset " << preset.Bank << ' ' << preset.Program << "\nrate " << params.SampleRate << "\nvelocity "
      << params.Velocity << '\n';
    return s.str();
}

}  // namespace

TTuningCache::TTuningCache(std::string folder) : FFolder(folder.empty() ? DefaultFolder() : std::move(folder)) {}

std::string TTuningCache::DefaultFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is invalid and ignored.
    if (cache && *cache && fs::path(cache).is_absolute()) return (fs::path(cache) / "sorvenna/tuning").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".cache/sorvenna/tuning").string();
}

std::string TTuningCache::FileFor(const TFontStamp& font, TPresetId preset, const TMeasureParams& params) const {
    // FNV-1a over the key; the file repeats the key in full, so a collision
    // is read as a miss.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : FormatKey(font, preset, params)) h = (h ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.txt", static_cast<unsigned long long>(h));
    return (fs::path(FFolder) / name).string();
}

std::optional<TKeyCorrections> TTuningCache::Load(const TFontStamp& font, TPresetId preset,
                                                  const TMeasureParams& params) const {
    std::ifstream in(FileFor(font, preset, params));
    if (!in) return std::nullopt;
    // The key as written, then one line per key: "36 -1.25" or "36 -".
    const std::string key = FormatKey(font, preset, params);
    std::string head(key.size(), '\0');
    if (!in.read(head.data(), std::streamsize(head.size())) || head != key) return std::nullopt;
    TKeyCorrections k;
    std::string line;
    for (int want = TKeyCorrections::First; want <= TKeyCorrections::Last; ++want) {
        if (!std::getline(in, line)) return std::nullopt;
        std::istringstream s(line);
        int key = -1;
        std::string value;
        if (!(s >> key >> value) || key != want || !(s >> std::ws).eof()) return std::nullopt;
        if (value == "-") continue;
        double v = 0;
        const char* end = value.data() + value.size();
        if (std::from_chars(value.data(), end, v).ptr != end || !std::isfinite(v) || std::fabs(v) > MaxCents)
            return std::nullopt;
        k.Cents[size_t(key - TKeyCorrections::First)] = v;
    }
    if (std::getline(in, line)) return std::nullopt;  // more than was written
    return k;
}

void TTuningCache::Save(const TFontStamp& font, TPresetId preset, const TMeasureParams& params,
                        const TKeyCorrections& k) const {
    std::ostringstream s;
    s << FormatKey(font, preset, params);
    // to_chars: the same text whatever the locale (a Qt program takes the desktop's).
    char value[32];
    for (int key = TKeyCorrections::First; key <= TKeyCorrections::Last; ++key) {
        const auto c = k.At(key);
        const auto end = c ? std::to_chars(value, value + sizeof value, *c, std::chars_format::fixed, 4).ptr : value;
        s << key << ' ' << (c ? std::string(value, end) : std::string("-")) << '\n';
    }
    const std::string text = s.str();
    fs::create_directories(FFolder);
    SaveFileAtomically(FileFor(font, preset, params), [&](TStream& out) { out.Write(text.data(), text.size()); });
}
