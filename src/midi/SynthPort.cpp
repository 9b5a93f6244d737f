#include "SynthPort.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "AudioEnvironment.h"
#include "SoundFonts.h"
#include "Texts.h"

namespace {

std::mutex LogLock;
std::string LastSynthError;
std::string LastDriverFailure;
std::atomic<uint64_t> DriverFailures{0};

// What FluidSynth's audio drivers log from their own thread when the output
// dies under them (PulseAudio: the server went away; JACK: the same). The
// driver's thread then ends and the synth plays into nothing.
bool IsDriverFailure(const char* message) {
    for (const char* mark : {"Error writing to PulseAudio", "Lost the connection to the JACK server",
                             "removed from Jack's processing loop", "Error writing to OSS"})
        if (std::strstr(message, mark)) return true;
    return false;
}

void CaptureLog(int level, const char* message, void*) {
    if (level > FLUID_WARN) return;
    std::lock_guard g(LogLock);
    LastSynthError = message;
    if (IsDriverFailure(message)) {
        LastDriverFailure = message;
        ++DriverFailures;
    }
}

std::string LastFailure() {
    std::lock_guard g(LogLock);
    return LastDriverFailure;
}

// A failed output is tried again at the next note, but not for every note of
// one chord when the server is still away.
constexpr auto RetryPause = std::chrono::milliseconds(250);

std::string TakeSynthError() {
    std::lock_guard g(LogLock);
    return std::exchange(LastSynthError, {});
}

bool IsFile(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithDetail(std::string text, const std::string& detail) {
    if (!detail.empty()) text = Fill(Tx("SynthPort", "%1（%2）"), {text, detail});
    return text;
}

// PulseAudio also reaches PipeWire desktops; ALSA and JACK cover the rest.
const char* const Drivers[] = {"pulseaudio", "pipewire", "alsa", "jack"};

bool HasDriver(fluid_settings_t* settings, const std::string& name) {
    std::pair<const std::string*, bool> look{&name, false};
    fluid_settings_foreach_option(settings, "audio.driver", &look, [](void* data, const char*, const char* option) {
        auto* l = static_cast<std::pair<const std::string*, bool>*>(data);
        if (*l->first == option) l->second = true;
    });
    return look.second;
}

// Routes FluidSynth's messages into a buffer instead of the terminal; the last
// error is quoted in a failed Open's reason, and an audio driver's failure
// (a lost sound server) is counted so that the port can notice it. Called
// before anything here touches FluidSynth; installed once.
void InstallSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, CaptureLog, nullptr);
    });
}

}  // namespace

// ---- TKeyTuner ----

// Prepares the channels' instruments on a thread of its own: a program change
// loads the preset's samples (seconds for a large one) and the preset's keys
// are measured or read from the cache; then the channel gets its key tuning.
// It owns the live synth, so that a synth closed while its instrument is still
// being prepared lives until the preparing thread lets go of it.
class TKeyTuner {
public:
    TKeyTuner(fluid_settings_t* settings, fluid_synth_t* synth, int fontId, const std::string& font,
              const TSynthOptions& options)
        : FSettings(settings),
          FSynth(synth),
          FFontId(fontId),
          FFont(font),
          FCache(options.TuningCache),
          FTuneKeys(options.TuneKeys),
          FReference(options.ReferenceHz) {
        FParams.SampleRate = options.SampleRate;
        try {
            FStamp = StampOf(font);
        } catch (const std::exception&) {
            FStamp.Path = font;  // measured, but not kept
        }
    }
    ~TKeyTuner() {
        delete_fluid_synth(FSynth);
        delete_fluid_settings(FSettings);
    }

    // The thread keeps the tuner alive until it ends; the port joins it.
    static std::thread Start(const std::shared_ptr<TKeyTuner>& self) {
        return std::thread([self] { self->Run(); });
    }
    void RequestStop() {
        FStop.request_stop();
        std::lock_guard g(FLock);
        FChanged.notify_all();
    }

    void Select(int channel, int program) {
        std::lock_guard g(FLock);
        FJobs.push_back({channel, program, FBank[size_t(channel)]});
        ++FPending[size_t(channel)];
        FChosen[size_t(channel)] = true;
        FChanged.notify_all();
    }
    void SetBank(int channel, int bank) {
        std::lock_guard g(FLock);
        FBank[size_t(channel)] = bank;
    }
    // A channel never given a program gets the General MIDI default at its first note.
    void Ensure(int channel) {
        bool chosen;
        {
            std::lock_guard g(FLock);
            chosen = FChosen[size_t(channel)];
        }
        if (!chosen) Select(channel, 0);
    }
    // Whether a message must wait: every message while a preset loads (the
    // synth answers no call until then), a note-on also while its channel's
    // instrument is prepared.
    bool MustWait(int channel, bool noteOn) const {
        std::lock_guard g(FLock);
        return Busy(channel, noteOn);
    }
    // Until that is over, stop is requested here or by the caller, or the
    // time (if any) runs out; true when it is over.
    bool Wait(int channel, bool noteOn, std::stop_token stop,
              std::optional<std::chrono::steady_clock::time_point> until = std::nullopt) {
        std::unique_lock lk(FLock);
        auto over = [&] { return !Busy(channel, noteOn) || FStop.stop_requested(); };
        if (until)
            FChanged.wait_until(lk, stop, *until, over);
        else
            FChanged.wait(lk, stop, over);
        return !Busy(channel, noteOn);
    }
    // At once, or after the preset being loaded (the synth is locked until then).
    void SetReference(double a4Hz) {
        std::lock_guard g(FLock);
        FReference = a4Hz;
        if (!FLoading) ApplyAll();
    }
    std::optional<TKeyCorrections> Corrections(int channel) const {
        std::lock_guard g(FLock);
        const auto& p = FPreset[size_t(channel)];
        if (!p) return std::nullopt;
        const auto it = FKnown.find({p->Bank, p->Program});
        if (it == FKnown.end()) return std::nullopt;
        return it->second;
    }
    // The instrument of a channel that the soundfont lacks, if any.
    std::optional<int> Missing() const {
        std::lock_guard g(FLock);
        for (int c = 0; c < 16; ++c)
            if (FMissing[size_t(c)] >= 0) return FMissing[size_t(c)];
        return std::nullopt;
    }

private:
    struct TJob {
        int Channel, Program, Bank;
    };

    // Under FLock.
    bool Busy(int channel, bool noteOn) const { return FLoading || (noteOn && FPending[size_t(channel)] > 0); }
    void ApplyAll() {
        for (int c = 0; c < 16; ++c)
            if (FPreset[size_t(c)]) Apply(c);
    }

    // Under FLock. The channel's preset's measured keys at the reference
    // pitch; a preset not measured (yet, or the keys are not to be tuned)
    // only moves to the reference pitch. Percussion keeps its own pitches.
    void Apply(int c) {
        const auto& p = FPreset[size_t(c)];
        if (!p || p->Bank == 128) {
            fluid_synth_deactivate_tuning(FSynth, c, 1);
            return;
        }
        const auto it = FKnown.find({p->Bank, p->Program});
        const auto pitches = (it == FKnown.end() ? TKeyCorrections{} : it->second).KeyPitches(FReference);
        fluid_synth_activate_key_tuning(FSynth, 0, c, "sorvenna", pitches.data(), 1);
        fluid_synth_activate_tuning(FSynth, c, 0, c, 1);
    }

    // The preset a program change reaches, as FluidSynth would substitute it:
    // a melodic program missing from its bank is looked for in bank 0.
    std::optional<TPresetId> Find(const TJob& job) const {
        fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(FSynth, FFontId);
        if (!sfont) return std::nullopt;
        const int bank = job.Channel == 9 ? 128 : job.Bank;
        if (fluid_sfont_get_preset(sfont, bank, job.Program)) return TPresetId{bank, job.Program};
        if (bank != 0 && bank != 128 && fluid_sfont_get_preset(sfont, 0, job.Program)) return TPresetId{0, job.Program};
        return std::nullopt;
    }

    std::optional<TKeyCorrections> Measured(TPresetId p) {
        {
            std::lock_guard g(FLock);
            if (const auto it = FKnown.find({p.Bank, p.Program}); it != FKnown.end()) return it->second;
        }
        if (auto kept = FCache.Load(FStamp, p, FParams)) return kept;
        auto k = MeasurePreset(FFont, p, FParams, FStop.get_token());
        if (k) {
            try {
                FCache.Save(FStamp, p, FParams, *k);
            } catch (const std::exception&) {
                // Not kept: measured again at the next start, nothing else is lost.
            }
        }
        return k;
    }

    void Run() {
        for (;;) {
            TJob job;
            {
                std::unique_lock lk(FLock);
                FChanged.wait(lk, [&] { return FStop.stop_requested() || !FJobs.empty(); });
                if (FStop.stop_requested()) break;
                job = FJobs.front();
                FJobs.pop_front();
                // A later program change of the same channel makes this one moot.
                if (std::any_of(FJobs.begin(), FJobs.end(), [&](const TJob& j) { return j.Channel == job.Channel; })) {
                    --FPending[size_t(job.Channel)];
                    FChanged.notify_all();
                    continue;
                }
            }
            const auto preset = Find(job);
            {
                std::lock_guard g(FLock);
                FLoading = true;
            }
            // Loads the preset's samples (and unloads the ones no channel uses
            // any more), holding the synth's lock meanwhile.
            if (preset)
                fluid_synth_program_select(FSynth, job.Channel, FFontId, preset->Bank, preset->Program);
            else
                fluid_synth_unset_program(FSynth, job.Channel);
            {
                std::lock_guard g(FLock);
                FLoading = false;
                ApplyAll();  // a reference pitch set meanwhile
                FChanged.notify_all();
            }
            std::optional<TKeyCorrections> k;
            if (preset && preset->Bank != 128 && FTuneKeys) {
                try {
                    k = Measured(*preset);
                } catch (const std::exception&) {
                    // The live synth loaded this soundfont, so this is rare; its
                    // keys then sound as the soundfont has them.
                }
            }
            std::lock_guard g(FLock);
            const size_t c = size_t(job.Channel);
            FPreset[c] = preset;
            FMissing[c] = preset || job.Channel == 9 ? -1 : job.Program;
            if (k) FKnown[{preset->Bank, preset->Program}] = *k;
            Apply(job.Channel);
            --FPending[c];
            FChanged.notify_all();
        }
        std::lock_guard g(FLock);
        FLoading = false;
        for (auto& p : FPending) p = 0;
        FChanged.notify_all();
    }

    fluid_settings_t* const FSettings;
    fluid_synth_t* const FSynth;
    const int FFontId;
    const std::string FFont;
    TFontStamp FStamp;
    TMeasureParams FParams;
    const TTuningCache FCache;
    const bool FTuneKeys;
    std::stop_source FStop;

    mutable std::mutex FLock;
    std::condition_variable_any FChanged;
    double FReference;
    bool FLoading = false;  // a preset's samples are being loaded
    std::deque<TJob> FJobs;
    std::array<int, 16> FPending{};
    std::array<bool, 16> FChosen{};
    std::array<int, 16> FBank{};
    std::array<int, 16> FMissing = MissingNone();
    std::array<std::optional<TPresetId>, 16> FPreset{};
    std::map<std::pair<int, int>, TKeyCorrections> FKnown;

    static std::array<int, 16> MissingNone() {
        std::array<int, 16> a;
        a.fill(-1);
        return a;
    }
};

// ---- TSynthPortService ----

std::vector<std::string> TSynthPortService::SoundFontCandidates() {
    std::vector<std::string> paths;
    if (const char* env = std::getenv("SORVENNA_SOUNDFONT"); env && *env) paths.push_back(env);
    for (const TSoundFontFile& f : InstalledSoundFonts()) paths.push_back(f.Path);
    InstallSynthLog();
    if (fluid_settings_t* s = new_fluid_settings()) {
        char* def = nullptr;
        if (fluid_settings_dupstr(s, "synth.default-soundfont", &def) == FLUID_OK && def) {
            if (*def) paths.push_back(def);
            fluid_free(def);
        }
        delete_fluid_settings(s);
    }
    return paths;
}

std::vector<std::string> TSynthPortService::AutomaticCandidates() const {
    if (!FOptions.SoundFontFolders) return SoundFontCandidates();
    std::vector<std::string> paths;
    if (const char* env = std::getenv("SORVENNA_SOUNDFONT"); env && *env) paths.push_back(env);
    for (const TSoundFontFile& f : InstalledSoundFonts(*FOptions.SoundFontFolders)) paths.push_back(f.Path);
    return paths;
}

TSynthPortService::TSynthPortService(TSynthOptions options) : FOptions(std::move(options)) {
    PrepareAudioEnvironment();
    InstallSynthLog();
}

TSynthPortService::~TSynthPortService() {
    Close();
    for (auto& [thread, tuner] : FRetired) {
        if (auto t = tuner.lock()) t->RequestStop();
        thread.join();
    }
}

bool TSynthPortService::Load(const std::string& path, std::string& reason) {
    Unload();
    TakeSynthError();
    FSettings = new_fluid_settings();
    SetSoundSettings(FSettings, FOptions.SampleRate);
    // FluidSynth's PulseAudio driver would ask the server for one period of
    // buffered audio; StartDriver asks for LatencyMs instead. ALSA (no sound
    // server) gets as many periods as make up that latency.
    const int period = FOptions.PeriodSize > 0 ? FOptions.PeriodSize : DefaultPeriodSize;
    const int latencyFrames = int(LatencyMs() * FOptions.SampleRate / 1000);
    fluid_settings_setint(FSettings, "audio.period-size", period);
    fluid_settings_setint(FSettings, "audio.periods", std::max(2, (latencyFrames + period - 1) / period));
    fluid_settings_setint(FSettings, "audio.pulseaudio.adjust-latency", 1);
    fluid_settings_setstr(FSettings, "audio.pulseaudio.media-role", "music");
    FSynth = new_fluid_synth(FSettings);
    // No preset chosen yet: the channels get theirs as they are first used,
    // so only the instruments that play are loaded.
    FFontId = FSynth ? fluid_synth_sfload(FSynth, path.c_str(), 0) : FLUID_FAILED;
    if (FFontId == FLUID_FAILED) {
        reason = TakeSynthError();
        Unload();
        return false;
    }
    return true;
}

void TSynthPortService::Unload() {
    if (FSynth) delete_fluid_synth(FSynth);
    if (FSettings) delete_fluid_settings(FSettings);
    FSynth = nullptr;
    FSettings = nullptr;
    FFontId = -1;
}

namespace {
bool HasPiano(fluid_synth_t* synth, int fontId) {
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, fontId);
    return sfont && fluid_sfont_get_preset(sfont, 0, 0);
}
}  // namespace

bool TSynthPortService::Open(int index, std::string& reason) {
    Close();
    if (index != 0) {
        reason = Tx("SynthPort", "選ばれた MIDI 出力ポートがありません。");
        return false;
    }
    // Retired preparing threads that have finished are joined now.
    std::erase_if(FRetired, [](auto& r) {
        if (!r.second.expired()) return false;
        r.first.join();
        return true;
    });
    FNotice.clear();
    const std::string separator = Tx("SynthPort", "、");
    std::string chosenProblem, path, loadProblem, loadFailed;
    const char* env = std::getenv("SORVENNA_SOUNDFONT");
    const bool overridden = env && *env && IsFile(env);
    if (!FOptions.SoundFont.empty() && !overridden) {
        chosenProblem = SoundFontProblem(FOptions.SoundFont);
        std::string detail;
        if (chosenProblem.empty() && !Load(FOptions.SoundFont, detail))
            chosenProblem = WithDetail(Tx("SynthPort", "読み込めませんでした"), detail);
        if (chosenProblem.empty()) path = FOptions.SoundFont;
    }
    std::string tried;
    if (path.empty()) {
        // The best installed that loads and has a piano; else the best that loads.
        std::string withoutPiano;
        for (const std::string& c : AutomaticCandidates()) {
            if (!IsFile(c)) {
                tried += (tried.empty() ? "" : separator) + c;
                continue;
            }
            std::string detail;
            if (!SoundFontProblem(c).empty() || !Load(c, detail)) {
                if (loadFailed.empty()) loadFailed = c, loadProblem = detail;
                continue;
            }
            if (HasPiano(FSynth, FFontId)) {
                path = c;
                break;
            }
            if (withoutPiano.empty()) withoutPiano = c;
        }
        if (path.empty() && !withoutPiano.empty() && Load(withoutPiano, loadProblem)) path = withoutPiano;
    }
    if (path.empty()) {
        Unload();
        if (!loadFailed.empty())
            reason = WithDetail(
                Fill(Tx("SynthPort", "内蔵シンセサイザーの音色ファイル %1 を読み込めませんでした。"), {loadFailed}),
                loadProblem);
        else
            reason = Fill(
                Tx("SynthPort",
                   "内蔵シンセサイザーの音色ファイル（サウンドフォント）が見つかりません。探した場所: %1。"
                   "timgm6mb-soundfont などを入れるか、環境変数 SORVENNA_SOUNDFONT でファイルを指定してください。"),
                {tried});
        if (!chosenProblem.empty())
            reason = Fill(Tx("SynthPort", "選んだ音色ファイル %1 は使えません（%2）。%3"),
                          {FOptions.SoundFont, chosenProblem, reason});
        return false;
    }
    if (!chosenProblem.empty())
        FNotice = Fill(Tx("SynthPort", "選んだ音色ファイル %1 は使えません（%2）。代わりに %3 で鳴らします。"),
                       {FOptions.SoundFont, chosenProblem, path});
    FSoundFontPath = path;
    FTuner = std::make_shared<TKeyTuner>(FSettings, FSynth, FFontId, path, FOptions);
    FRetired.emplace_back(TKeyTuner::Start(FTuner), FTuner);
    // Channel 0 plays every chord: its piano is loaded and measured at once.
    FTuner->Select(0, 0);
    if (!FOptions.AudioOutput) return true;

    if (!StartDriver(reason)) {
        Close();
        return false;
    }
    return true;
}
int TSynthPortService::LatencyMs() const { return FOptions.LatencyMs > 0 ? FOptions.LatencyMs : DefaultLatencyMs; }

bool TSynthPortService::StartDriver(std::string& reason) {
    // libpulse reads the latency request from the environment when the
    // stream connects; FluidSynth has no setting that reaches it.
    if (!UserPulseLatency()) {
        const std::string ms = std::to_string(LatencyMs());
        if (const char* now = std::getenv(PulseLatencyVariable); !now || ms != now)
            setenv(PulseLatencyVariable, ms.c_str(), 1);
    }
    std::string tried, detail;
    const std::string separator = Tx("SynthPort", "、");
    uint64_t failures = DriverFailures.load();
    for (const char* d : Drivers) {
        if (!HasDriver(FSettings, d) || fluid_settings_setstr(FSettings, "audio.driver", d) != FLUID_OK) continue;
        tried += (tried.empty() ? "" : separator) + std::string(d);
        if ((FDriver = new_fluid_audio_driver(FSettings, FSynth))) {
            FDriverName = d;
            TakeSynthError();
            std::lock_guard g(FStateLock);
            FHolding = true;
            FFailuresAtStart = failures;
            FProblem.clear();
            return true;
        }
        if (auto e = TakeSynthError(); detail.empty()) detail = e;  // the first is the likeliest output
    }
    reason = WithDetail(
        Fill(Tx("SynthPort",
                "内蔵シンセサイザーの音声出力を開けませんでした。サウンドの設定を確かめてください。試した出力: %1"),
             {tried}),
        detail);
    return false;
}

void TSynthPortService::StopDriver() {
    // The driver pulls from the synth on its own thread: it goes before the synth.
    if (FDriver) delete_fluid_audio_driver(FDriver);
    FDriver = nullptr;
    FDriverName.clear();
    std::lock_guard g(FStateLock);
    FHolding = false;
}

bool TSynthPortService::DriverFailed() const { return FDriver && DriverFailures.load() != FFailuresAtStart; }

bool TSynthPortService::HoldsOutput() const {
    std::lock_guard g(FStateLock);
    return FHolding;
}

void TSynthPortService::Close() {
    StopDriver();
    if (FTuner) {
        // The tuner owns the synth and lets it go once its thread has stopped.
        FTuner->RequestStop();
        FTuner.reset();
        FSynth = nullptr;
        FSettings = nullptr;
    }
    Unload();
    FSoundFontPath.clear();
    std::lock_guard g(FStateLock);
    FProblem.clear();
}

std::optional<uint32_t> TSynthPortService::IdleRelease() const {
    if (!FSynth || !FOptions.AudioOutput) return std::nullopt;
    return FOptions.IdleReleaseMs;
}

void TSynthPortService::ReleaseOutput() { StopDriver(); }

void TSynthPortService::AcquireOutput() {
    if (!FSynth || !FOptions.AudioOutput) return;
    if (FDriver && !DriverFailed()) return;
    auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard g(FStateLock);
        if (!FProblem.empty() && now - FLastAttempt < RetryPause) return;
    }
    // A failed driver's thread has ended already, so deleting it does not wait.
    StopDriver();
    std::string reason;
    bool ok = StartDriver(reason);
    std::lock_guard g(FStateLock);
    FLastAttempt = now;
    if (!ok) FProblem = Fill(Tx("SynthPort", "%1。次の音でもう一度試します。"), {reason});
}

std::string TSynthPortService::OutputProblem() const {
    std::lock_guard g(FStateLock);
    if (!FProblem.empty()) return FProblem;
    if (FTuner)
        if (const auto program = FTuner->Missing())
            return Fill(Tx("SynthPort",
                           "内蔵シンセサイザーの音色ファイル %1 には音色番号 %2 の音色がありません。"
                           "別の音色番号か音色ファイルを選んでください。"),
                        {FSoundFontPath, std::to_string(*program)});
    if (FHolding && DriverFailures.load() != FFailuresAtStart)
        return Fill(
            Tx("SynthPort", "%1。次の音で開き直します。"),
            {WithDetail(
                Tx("SynthPort", "内蔵シンセサイザーの音声出力が止まりました。サウンドサーバーとの接続が切れたようです"),
                LastFailure())});
    return {};
}

void TSynthPortService::Send(uint32_t msg) {
    if (!FSynth) return;
    int status = msg & 0xFF, chan = status & 0x0F, d1 = (msg >> 8) & 0x7F, d2 = (msg >> 16) & 0x7F;
    if ((status & 0xF0) == 0x90 && d2 > 0) AcquireOutput();
    switch (status & 0xF0) {
        case 0x80: fluid_synth_noteoff(FSynth, chan, d1); break;
        case 0x90:
            if (d2 == 0) {
                fluid_synth_noteoff(FSynth, chan, d1);
            } else {
                FTuner->Ensure(chan);
                fluid_synth_noteon(FSynth, chan, d1, d2);
            }
            break;
        case 0xA0: fluid_synth_key_pressure(FSynth, chan, d1, d2); break;
        case 0xB0:
            if (d1 == 0) FTuner->SetBank(chan, d2);
            fluid_synth_cc(FSynth, chan, d1, d2);
            break;
        case 0xC0: FTuner->Select(chan, d1); break;
        case 0xD0: fluid_synth_channel_pressure(FSynth, chan, d1); break;
        case 0xE0: fluid_synth_pitch_bend(FSynth, chan, d1 | (d2 << 7)); break;
        default: break;  // system messages mean nothing to the synth
    }
}

bool TSynthPortService::Render(float* left, float* right, int frames) {
    if (!FSynth || FDriver) return false;
    return fluid_synth_write_float(FSynth, frames, left, 0, 1, right, 0, 1) == FLUID_OK;
}

void TSynthPortService::SetReferencePitch(double a4Hz) {
    FOptions.ReferenceHz = a4Hz;
    if (FTuner) FTuner->SetReference(a4Hz);
}

void TSynthPortService::SetSoundFont(const std::string& path) { FOptions.SoundFont = path; }

std::string TSynthPortService::OpenNotice() const { return FNotice; }

TReadyWait TSynthPortService::WaitBefore(uint32_t msg) {
    if (!FTuner || (msg & 0xF0) < 0x80 || (msg & 0xF0) == 0xF0) return {};
    const int chan = msg & 0x0F;
    const bool noteOn = (msg & 0xF0) == 0x90 && ((msg >> 16) & 0x7F) > 0;
    if (noteOn) FTuner->Ensure(chan);
    if (!FTuner->MustWait(chan, noteOn)) return {};
    return [tuner = FTuner, chan, noteOn](std::stop_token stop) { tuner->Wait(chan, noteOn, stop); };
}

bool TSynthPortService::WaitUntilReady(int channel, std::chrono::milliseconds timeout) {
    if (!FTuner) return false;
    FTuner->Ensure(channel);
    return FTuner->Wait(channel, true, {}, std::chrono::steady_clock::now() + timeout);
}

std::optional<TKeyCorrections> TSynthPortService::Corrections(int channel) const {
    return FTuner ? FTuner->Corrections(channel) : std::nullopt;
}
