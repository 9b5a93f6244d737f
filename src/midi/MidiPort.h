#pragma once
// The output behind a TMidiDevice: named ports, at most one open at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
};

// Several services side by side, their ports numbered one after the other.
class TPortServiceList : public TMidiPortService {
public:
    explicit TPortServiceList(std::vector<std::unique_ptr<TMidiPortService>> services);
    std::vector<std::string> PortNames() override;
    bool Open(int index, std::string& reason) override;
    void Close() override;
    void Send(uint32_t msg) override;

private:
    std::vector<std::unique_ptr<TMidiPortService>> FServices;
    std::vector<std::pair<TMidiPortService*, int>> FIndex;  // from the last PortNames()
    TMidiPortService* FOpen = nullptr;
};

// The built-in synthesizer first, then the system's MIDI output ports.
std::unique_ptr<TMidiPortService> DefaultPortService();

// The bytes of a short-message word as they go on the wire: 1 to 3 bytes by
// status; empty when the low byte is not a status byte.
std::vector<uint8_t> ShortMsgBytes(uint32_t msg);

// Makes JACK and FluidSynth quiet and keeps JACK from starting a server.
// Idempotent; the backends call it before touching audio or MIDI.
void PrepareAudioEnvironment();
