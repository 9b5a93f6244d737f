#include "SynthPort.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "AudioEnvironment.h"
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

std::vector<std::string> TSynthPortService::SoundFontCandidates() {
    std::vector<std::string> paths;
    if (const char* env = std::getenv("SORVENNA_SOUNDFONT"); env && *env) paths.push_back(env);
    InstallSynthLog();
    if (fluid_settings_t* s = new_fluid_settings()) {
        char* def = nullptr;
        if (fluid_settings_dupstr(s, "synth.default-soundfont", &def) == FLUID_OK && def) {
            if (*def) paths.push_back(def);
            fluid_free(def);
        }
        delete_fluid_settings(s);
    }
    for (const char* p : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
                          "/usr/share/sounds/sf2/TimGM6mb.sf2"})
        paths.push_back(p);
    return paths;
}

TSynthPortService::TSynthPortService(TSynthOptions options) : FOptions(std::move(options)) {
    PrepareAudioEnvironment();
    InstallSynthLog();
}

TSynthPortService::~TSynthPortService() { Close(); }

bool TSynthPortService::Open(int index, std::string& reason) {
    Close();
    if (index != 0) {
        reason = Tx("SynthPort", "選ばれた MIDI 出力ポートがありません。");
        return false;
    }
    std::vector<std::string> candidates;
    if (!FOptions.SoundFont.empty())
        candidates.push_back(FOptions.SoundFont);
    else
        candidates = SoundFontCandidates();
    std::string path;
    for (auto& c : candidates)
        if (IsFile(c)) {
            path = c;
            break;
        }
    if (path.empty()) {
        std::string tried;
        const std::string separator = Tx("SynthPort", "、");
        for (auto& c : candidates) tried += (tried.empty() ? "" : separator) + c;
        reason =
            Fill(Tx("SynthPort",
                    "内蔵シンセサイザーの音色ファイル（サウンドフォント）が見つかりません。探した場所: %1。"
                    "timgm6mb-soundfont などを入れるか、環境変数 SORVENNA_SOUNDFONT でファイルを指定してください。"),
                 {tried});
        return false;
    }

    TakeSynthError();
    FSettings = new_fluid_settings();
    fluid_settings_setnum(FSettings, "synth.sample-rate", FOptions.SampleRate);
    // Samples load when a preset is chosen, not all at once: Open stays short.
    fluid_settings_setint(FSettings, "synth.dynamic-sample-loading", 1);
    // Louder than FluidSynth's 0.2, which is faint with the GM soundfonts, yet
    // an eight-note chord at velocity 127 peaks at about a quarter of full scale.
    fluid_settings_setnum(FSettings, "synth.gain", 0.5);
    // Dry: the next question's chord must not hear the reverb tail of the last
    // one, and all-sound-off must mean silence.
    fluid_settings_setint(FSettings, "synth.reverb.active", 0);
    fluid_settings_setint(FSettings, "synth.chorus.active", 0);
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
    if (!FSynth || fluid_synth_sfload(FSynth, path.c_str(), 1) == FLUID_FAILED) {
        reason =
            WithDetail(Fill(Tx("SynthPort", "内蔵シンセサイザーの音色ファイル %1 を読み込めませんでした。"), {path}),
                       TakeSynthError());
        Close();
        return false;
    }
    FSoundFontPath = path;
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
    if (FSynth) delete_fluid_synth(FSynth);
    if (FSettings) delete_fluid_settings(FSettings);
    FSynth = nullptr;
    FSettings = nullptr;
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
            if (d2 == 0)
                fluid_synth_noteoff(FSynth, chan, d1);
            else
                fluid_synth_noteon(FSynth, chan, d1, d2);
            break;
        case 0xA0: fluid_synth_key_pressure(FSynth, chan, d1, d2); break;
        case 0xB0: fluid_synth_cc(FSynth, chan, d1, d2); break;
        case 0xC0: fluid_synth_program_change(FSynth, chan, d1); break;
        case 0xD0: fluid_synth_channel_pressure(FSynth, chan, d1); break;
        case 0xE0: fluid_synth_pitch_bend(FSynth, chan, d1 | (d2 << 7)); break;
        default: break;  // system messages mean nothing to the synth
    }
}

bool TSynthPortService::Render(float* left, float* right, int frames) {
    if (!FSynth || FDriver) return false;
    return fluid_synth_write_float(FSynth, frames, left, 0, 1, right, 0, 1) == FLUID_OK;
}
