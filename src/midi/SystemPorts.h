#pragma once
// The system's MIDI output ports through RtMidi: the ALSA sequencer, or JACK
// where there is no ALSA sequencer.
#include <memory>
#include <string>
#include <vector>

#include "MidiPort.h"

class RtMidiOut;

class TSystemPortService : public TMidiPortService {
public:
    TSystemPortService();
    ~TSystemPortService() override;
    std::vector<std::string> PortNames() override;
    bool Open(int index, std::string& reason) override;
    void Close() override;
    void Send(uint32_t msg) override;

private:
    std::vector<std::string> CurrentNames();
    void EnsureOut();
    bool FTried = false;  // EnsureOut has looked for an output
    std::unique_ptr<RtMidiOut> FOut;
    std::vector<std::string> FNames;  // what PortNames() last said
    std::string FLastError;
};

// "FLUID Synth (1234):Synth input port (1234:0) 128:0" -> without the trailing
// client:port numbers, which change between boots.
std::string StripPortNumbers(const std::string& name);
