#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI soundfont, so the
// program sounds on a desktop where no MIDI synthesizer runs.
#include <fluidsynth/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Texts.h"

#include "MidiPort.h"

struct TSynthOptions {
    bool AudioOutput = true;  // false: nothing plays, tests pull samples with Render
    std::string SoundFont;    // empty: search as SoundFontCandidates says
    double SampleRate = 48000;
    // Quiet before the audio output is given back: an open audio stream keeps
    // the program and the sound server busy even while it carries silence.
    uint32_t IdleReleaseMs = 10000;
    // Frames FluidSynth renders at a time (at 48 kHz, 256 are 5.3 ms).
    int PeriodSize = 0;  // 0: DefaultPeriodSize
    // Buffered audio asked of the sound server, which then negotiates its own
    // side (PulseAudio's adjust-latency; PipeWire sets its quantum from it).
    // PULSE_LATENCY_MSEC in the environment wins, as libpulse means it to.
    int LatencyMs = 0;  // 0: DefaultLatencyMs
};

class TSynthPortService : public TMidiPortService {
public:
    // Kept in config.ini as the chosen output: translated only where shown.
    static constexpr const char* Name = TxMark("SynthPort", "内蔵シンセサイザー");
    // Chosen with bench_sound_server on a shared two-core virtual machine,
    // one core spinning (p95 click-to-sound; chords with dropouts):
    //   frames / request   PulseAudio          PipeWire
    //   256 / 20 ms        20 ms, 0-1 in 100   27 ms, 0 in 100
    //   256 / 40 ms        38 ms, 0 in 30      37 ms, 0 in 30
    //   256 / 50 ms        49 ms, 0 in 30      53 ms, 0-1 in 30
    //   2048, FluidSynth's own one-period request: 74 ms / 85 ms
    // At rest that machine stops as a whole for 10-35 ms now and then (its
    // host puts idle processors to sleep): 20 and 40 ms then dropped out in
    // about one chord of fifty, 50 ms in none of ~200. A dropout is a false
    // cue in ear training; a few tens of milliseconds of delay are not.
    static constexpr int DefaultPeriodSize = 256;
    static constexpr int DefaultLatencyMs = 50;

    explicit TSynthPortService(TSynthOptions options = {});
    ~TSynthPortService() override;
    std::vector<std::string> PortNames() override { return {Name}; }
    bool Open(int index, std::string& reason) override;
    void Close() override;
    // A note-on while the audio output is released or has failed takes it again first.
    void Send(uint32_t msg) override;
    std::optional<uint32_t> IdleRelease() const override;
    void ReleaseOutput() override;
    void AcquireOutput() override;
    std::string OutputProblem() const override;

    // Fills frames of stereo output; only without an audio driver. False when closed.
    bool Render(float* left, float* right, int frames);
    fluid_synth_t* Synth() const { return FSynth; }
    const std::string& SoundFontPath() const { return FSoundFontPath; }
    const std::string& AudioDriverName() const { return FDriverName; }
    // An audio driver is running (it may still have failed since).
    bool HoldsOutput() const;

    // Where the soundfont is looked for, first match wins: $SORVENNA_SOUNDFONT,
    // FluidSynth's default soundfont, then the Debian GM soundfonts.
    static std::vector<std::string> SoundFontCandidates();

private:
    int LatencyMs() const;
    bool StartDriver(std::string& reason);
    void StopDriver();
    bool DriverFailed() const;

    TSynthOptions FOptions;
    fluid_settings_t* FSettings = nullptr;
    fluid_synth_t* FSynth = nullptr;
    fluid_audio_driver_t* FDriver = nullptr;
    std::string FSoundFontPath, FDriverName;
    // What OutputProblem reads from other threads.
    mutable std::mutex FStateLock;
    bool FHolding = false;          // FDriver is set
    uint64_t FFailuresAtStart = 0;  // the driver failure count when FDriver started
    std::string FProblem;           // why the last attempt to take the output failed
    std::chrono::steady_clock::time_point FLastAttempt;
};
