#pragma once
// The output behind a TMidiDevice: named ports, at most one open at a time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <optional>
#include <string>
#include <vector>

// What a message waits for before it can go out as it should; run by the
// MIDI worker outside the device lock. It returns when the port is ready or
// stop is requested.
using TReadyWait = std::function<void(std::stop_token)>;

class TMidiPortService {
public:
    virtual ~TMidiPortService() = default;
    // UTF-8 names; the index of a name is the number Open takes.
    virtual std::vector<std::string> PortNames() = 0;
    // Closes whatever is open, then opens port `index`. On failure returns false
    // and puts a reason the user can read (Japanese) into `reason`.
    virtual bool Open(int index, std::string& reason) = 0;
    virtual void Close() = 0;
    // One short-message word (status in the low byte). Called only while open.
    virtual void Send(uint32_t msg) = 0;

    // A port may hold a costly output while open (the built-in synth's audio
    // stream, which keeps the machine busy even in silence). It then names how
    // long a quiet spell lasts before the worker calls ReleaseOutput; the port
    // stays open and takes its output again when it is next needed.
    // Milliseconds of quiet; none: the port is never released.
    virtual std::optional<uint32_t> IdleRelease() const { return std::nullopt; }
    virtual void ReleaseOutput() {}
    // Takes the output now, or tries again after it failed, so that the next
    // message need not wait for it. May take some milliseconds.
    virtual void AcquireOutput() {}
    // Why the open port will not be heard (Japanese); empty while it works or
    // is merely released. Callable from any thread; never waits on the output.
    virtual std::string OutputProblem() const { return {}; }

    // The reference pitch, A4 in Hz (440 unless the user chose another). A
    // port applies it at once where it can and on every Open after.
    virtual void SetReferencePitch(double /*a4Hz*/) {}
    // The soundfont the user chose for the built-in synthesizer (empty: the
    // automatic choice), from its next Open; other ports have none.
    virtual void SetSoundFont(const std::string& /*path*/) {}
    // Said after a successful Open (Japanese): what the port did instead of
    // what was asked (another soundfont than the chosen one); empty normally.
    virtual std::string OpenNotice() const { return {}; }
    // Asked by the worker under the device lock just before msg goes out:
    // what it must wait for first (the built-in synthesizer measures an
    // instrument before its first note, so that it sounds in tune). Empty:
    // nothing. Never waits itself.
    virtual TReadyWait WaitBefore(uint32_t /*msg*/) { return {}; }
};

// Several services side by side, their ports numbered one after the other.
class TPortServiceList : public TMidiPortService {
public:
    explicit TPortServiceList(std::vector<std::unique_ptr<TMidiPortService>> services);
    std::vector<std::string> PortNames() override;
    bool Open(int index, std::string& reason) override;
    void Close() override;
    void Send(uint32_t msg) override;
    std::optional<uint32_t> IdleRelease() const override;
    void ReleaseOutput() override;
    void AcquireOutput() override;
    std::string OutputProblem() const override;
    // To every service, so that whichever opens next has it.
    void SetReferencePitch(double a4Hz) override;
    void SetSoundFont(const std::string& path) override;
    std::string OpenNotice() const override;
    TReadyWait WaitBefore(uint32_t msg) override;

private:
    std::vector<std::unique_ptr<TMidiPortService>> FServices;
    std::vector<std::pair<TMidiPortService*, int>> FIndex;  // from the last PortNames()
    std::atomic<TMidiPortService*> FOpen = nullptr;         // OutputProblem reads it from any thread
};

// The bytes of a short-message word as they go on the wire: 1 to 3 bytes by
// status; empty when the low byte is not a status byte.
std::vector<uint8_t> ShortMsgBytes(uint32_t msg);
