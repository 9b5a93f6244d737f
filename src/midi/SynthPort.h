#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI soundfont, so the
// program sounds on a desktop where no MIDI synthesizer runs. Every key of
// the instrument in use sounds in equal temperament at the reference pitch:
// each preset's keys are measured once (KeyTuning.h) and corrected through
// FluidSynth's key tuning.
#include <fluidsynth/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "KeyTuning.h"
#include "MidiPort.h"
#include "Texts.h"

struct TSynthOptions {
    bool AudioOutput = true;  // false: nothing plays, tests pull samples with Render
    // The user's choice; empty: $SORVENNA_SOUNDFONT, else the best installed
    // (SoundFontCandidates). A chosen file that cannot be loaded gives way to
    // the automatic choice, and OpenNotice says so.
    std::string SoundFont;
    double SampleRate = 48000;
    // Quiet before the audio output is given back: an open audio stream keeps
    // the program and the sound server busy even while it carries silence.
    uint32_t IdleReleaseMs = 10000;
    // Frames FluidSynth renders at a time (at 48 kHz, 256 are 5.3 ms).
    int PeriodSize = 0;  // 0: DefaultPeriodSize
    // Buffered audio asked of the sound server, which then negotiates its own
    // side (PulseAudio's adjust-latency; PipeWire sets its quantum from it).
    // PULSE_LATENCY_MSEC in the environment wins, as libpulse means it to.
    int LatencyMs = 0;         // 0: DefaultLatencyMs
    double ReferenceHz = 440;  // A4
    // False: the keys sound as the soundfont has them, only moved to the
    // reference pitch (what the benchmark compares with).
    bool TuneKeys = true;
    // Where measured keys are kept; empty: TTuningCache::DefaultFolder().
    std::string TuningCache;
    // Where the automatic choice looks; none: SoundFontFolders() and then
    // FluidSynth's default soundfont.
    std::optional<std::vector<std::string>> SoundFontFolders;
};

class TKeyTuner;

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
    // Waits for a measuring that is under way to notice it is no longer wanted.
    ~TSynthPortService() override;
    std::vector<std::string> PortNames() override { return {Name}; }
    // Loads the soundfont (its presets' samples load when chosen) and starts
    // preparing channel 0's instrument on a thread of its own.
    bool Open(int index, std::string& reason) override;
    void Close() override;
    // A note-on while the audio output is released or has failed takes it
    // again first. A program change is made on the preparing thread, which
    // loads and measures the preset; a note-on plays with what its channel
    // has by then (the worker waits for it first, through WaitBefore).
    void Send(uint32_t msg) override;
    std::optional<uint32_t> IdleRelease() const override;
    void ReleaseOutput() override;
    void AcquireOutput() override;
    // Also names an instrument that the soundfont lacks (its notes are silent).
    std::string OutputProblem() const override;
    // Retunes every channel at once, sounding notes too.
    void SetReferencePitch(double a4Hz) override;
    void SetSoundFont(const std::string& path) override;
    std::string OpenNotice() const override;
    // A note-on waits until its channel's instrument is loaded and measured.
    TReadyWait WaitBefore(uint32_t msg) override;

    // Fills frames of stereo output; only without an audio driver. False when closed.
    bool Render(float* left, float* right, int frames);
    fluid_synth_t* Synth() const { return FSynth; }
    const std::string& SoundFontPath() const { return FSoundFontPath; }
    const std::string& AudioDriverName() const { return FDriverName; }
    // An audio driver is running (it may still have failed since).
    bool HoldsOutput() const;
    // For callers without a worker (tests, benchmarks): waits until channel's
    // instrument is ready, at most timeout; false when it was not.
    bool WaitUntilReady(int channel, std::chrono::milliseconds timeout);
    // What channel's preset measured; none before or without measuring.
    std::optional<TKeyCorrections> Corrections(int channel) const;

    // Where the soundfont is looked for when none is chosen, first match wins:
    // $SORVENNA_SOUNDFONT, the installed soundfonts best first
    // (InstalledSoundFonts), then FluidSynth's default soundfont.
    static std::vector<std::string> SoundFontCandidates();

private:
    std::vector<std::string> AutomaticCandidates() const;
    // A synth with path loaded into FSettings/FSynth, or false with the reason.
    bool Load(const std::string& path, std::string& reason);
    void Unload();
    int LatencyMs() const;
    bool StartDriver(std::string& reason);
    void StopDriver();
    bool DriverFailed() const;

    TSynthOptions FOptions;
    fluid_settings_t* FSettings = nullptr;
    fluid_synth_t* FSynth = nullptr;  // owned by FTuner while open
    int FFontId = -1;
    fluid_audio_driver_t* FDriver = nullptr;
    std::string FSoundFontPath, FDriverName, FNotice;
    std::shared_ptr<TKeyTuner> FTuner;
    // The preparing threads, joined once done (their tuner gone) or at the end.
    std::vector<std::pair<std::thread, std::weak_ptr<TKeyTuner>>> FRetired;
    // What OutputProblem reads from other threads.
    mutable std::mutex FStateLock;
    bool FHolding = false;          // FDriver is set
    uint64_t FFailuresAtStart = 0;  // the driver failure count when FDriver started
    std::string FProblem;           // why the last attempt to take the output failed
    std::chrono::steady_clock::time_point FLastAttempt;
};
