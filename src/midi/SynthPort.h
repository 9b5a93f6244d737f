#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI soundfont, so the
// program sounds on a desktop where no MIDI synthesizer runs.
#include <fluidsynth/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "MidiPort.h"

struct TSynthOptions {
    bool AudioOutput = true;  // false: nothing plays, tests pull samples with Render
    std::string SoundFont;    // empty: search as SoundFontCandidates says
    double SampleRate = 48000;
    // Quiet before the audio output is given back: an open audio stream keeps
    // the program and the sound server busy even while it carries silence.
    uint32_t IdleReleaseMs = 10000;
    // Frames FluidSynth renders at a time. Its PulseAudio driver also asks the
    // server for this much buffered audio, so it is the latency request too.
    // Chosen with bench_sound_server: see DefaultPeriodSize.
    int PeriodSize = 0;  // 0: DefaultPeriodSize
};

class TSynthPortService : public TMidiPortService {
public:
    static constexpr const char* Name = "内蔵シンセサイザー";
    // 2048 frames at 48 kHz (43 ms). Measured through PulseAudio on a shared
    // two-core machine with one core spinning: 256 frames dropped out in 70 %
    // of chords, 1024 in 7-70 %, 2048 in 0-3 %, at 55 ms from click to sound.
    // A dropout is a false cue in ear training, a few tens of milliseconds of
    // delay are not.
    static constexpr int DefaultPeriodSize = 2048;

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

// Routes FluidSynth's messages into a buffer instead of the terminal; the last
// error is quoted in a failed Open's reason, and an audio driver's failure
// (a lost sound server) is counted so that the port can notice it.
void InstallSynthLog();
