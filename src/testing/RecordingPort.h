#pragma once
// A port service that records what it is sent, for tests. Thread-safe: the
// worker sends while the test reads.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <memory>

#include "MidiPort.h"

struct TRecordedMsg {
    int Port;  // index of the port that was open
    uint32_t Msg;
    std::chrono::steady_clock::time_point Time;
};

class TRecordingPortService : public TMidiPortService {
public:
    explicit TRecordingPortService(std::vector<std::string> names = {"テスト用ポート"});

    std::vector<std::string> PortNames() override;
    bool Open(int index, std::string& reason) override;
    void Close() override;
    void Send(uint32_t msg) override;
    // Like the built-in synth when idle is set: the output is released after
    // that much quiet and taken again by AcquireOutput or the next message.
    std::optional<uint32_t> IdleRelease() const override;
    void ReleaseOutput() override;
    void AcquireOutput() override;
    std::string OutputProblem() const override;
    void SetReferencePitch(double a4Hz) override;
    void SetSoundFont(const std::string& path) override;
    // What the device last told the port.
    double ReferencePitch() const;
    std::string SoundFont() const;

    // Open(index) fails from now on with this reason.
    void FailOpen(int index, std::string reason);
    void SetIdleRelease(std::optional<uint32_t> ms);
    void SetOutputProblem(std::string problem);
    bool HoldsOutput() const;
    int ReleaseCalls() const;
    int AcquireCalls() const;  // takings of a released output, by AcquireOutput or Send

    std::vector<TRecordedMsg> Records() const;
    std::vector<uint32_t> Messages() const;
    size_t Count() const;
    void Clear();
    int OpenPort() const;    // -1 while closed
    int OpenCalls() const;   // successful opens so far
    int CloseCalls() const;  // closes of an open port so far
    // For real-time use: waits until at least n messages have been recorded.
    bool WaitForCount(size_t n, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex FM;
    mutable std::condition_variable FCv;
    std::vector<std::string> FNames;
    std::map<int, std::string> FFailures;
    std::vector<TRecordedMsg> FRecords;
    int FOpen = -1, FOpenCalls = 0, FCloseCalls = 0;
    std::optional<uint32_t> FIdle;
    std::string FProblem;
    bool FHolding = false;
    int FReleaseCalls = 0, FAcquireCalls = 0;
    double FReference = 440;
    std::string FSoundFont;
};

// A service for TMidiDevice that forwards to `service`, so that the caller can
// still look at the service after the device (which owns what it is given)
// has been destroyed.
std::unique_ptr<TMidiPortService> ShareService(std::shared_ptr<TMidiPortService> service);
