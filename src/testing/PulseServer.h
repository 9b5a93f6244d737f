#pragma once
// A private PulseAudio server with a null sink, started by a test or a
// benchmark, and a recorder of what the sink plays (its monitor).
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SoundAnalysis.h"

enum class TSoundServerKind { PulseAudio, PipeWire };

// PulseAudio itself, or PipeWire with WirePlumber and pipewire-pulse (and a
// private D-Bus that WirePlumber needs), as a desktop of either kind has it.
class TPulseServer {
public:
    static constexpr const char* SinkName = "sorvenna_null";
    static constexpr double Rate = 48000;

    // A fresh runtime folder; nothing started yet.
    explicit TPulseServer(TSoundServerKind kind = TSoundServerKind::PulseAudio);
    // Stops the server and removes the folder.
    ~TPulseServer();
    TPulseServer(const TPulseServer&) = delete;
    TPulseServer& operator=(const TPulseServer&) = delete;

    // Starts `pulseaudio` and waits (up to 10 s) until it answers; false with
    // the reason in Error() when it cannot. Points this process's libpulse
    // clients at it (PULSE_SERVER).
    bool Start();
    // SIGKILL, as a crash or a killed user session would end it.
    void Kill();
    void Stop();
    bool Running() const { return !FPids.empty(); }
    const std::string& Error() const { return FError; }
    std::string Address() const;
    // The programs this kind needs, those missing from PATH (empty: all there).
    std::string Missing() const;
    // The output of `pactl <args>` run against this server (empty on failure).
    std::string Pactl(const std::string& args) const;

private:
    pid_t Spawn(std::vector<std::string> args, bool realtime);
    bool WaitUntil(const std::function<bool()>& ready);
    std::string Log() const;

    TSoundServerKind FKind;
    std::string FDir, FError;
    std::vector<pid_t> FPids;  // in start order
};

// Records the sink's monitor (stereo float, mixed to mono) on its own thread
// and keeps a mapping from sample index to steady-clock time.
class TMonitorRecorder {
public:
    explicit TMonitorRecorder(const std::string& server);
    ~TMonitorRecorder();
    bool Ok() const { return FOk; }
    const std::string& Error() const { return FError; }

    // The server starts sending a while after the stream is made (up to a
    // second while the sink adjusts its latency): wait for this many samples
    // before playing anything that is to be timed.
    bool WaitForSamples(size_t n, std::chrono::milliseconds timeout) const;
    // Copy of what was recorded so far.
    std::vector<float> Samples() const;
    // When sample `index` reached the recorder at the earliest: the lower
    // envelope of read time minus sample time over the reads within a second
    // of it (the sink renders ahead while it changes its latency, so one
    // anchor for the whole recording would be early).
    std::chrono::steady_clock::time_point TimeOf(size_t index) const;
    // First sample index at or after `t`.
    size_t IndexAt(std::chrono::steady_clock::time_point t) const;

private:
    void Run();
    bool FOk = false;
    std::string FError;
    void* FStream = nullptr;  // pa_simple
    mutable std::mutex FM;
    std::vector<float> FSamples;
    struct TRead {
        size_t End;  // samples recorded after this read
        std::chrono::steady_clock::time_point Time;
    };
    std::vector<TRead> FReads;
    std::chrono::steady_clock::time_point AnchorNear(size_t index) const;  // FM held
    bool FStop = false;
    std::thread FThread;
};
