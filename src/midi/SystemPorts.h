#pragma once
// The system's MIDI output ports through RtMidi: the ALSA sequencer, or JACK
// where there is no ALSA sequencer.
#include <cstdint>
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
    // Sent as master tuning to the open port (and on each Open) unless it is
    // 440 and nothing else was sent: an instrument that takes no such message
    // keeps its own tuning.
    void SetReferencePitch(double a4Hz) override;

private:
    void SendTuning();
    std::vector<std::string> CurrentNames();
    void EnsureOut();
    bool FTried = false;  // EnsureOut has looked for an output
    std::unique_ptr<RtMidiOut> FOut;
    std::vector<std::string> FNames;  // what PortNames() last said
    std::string FLastError;
    double FReference = 440;
    bool FRetuned = false;  // a reference other than 440 went to the open port
};

// The Universal Real-Time System Exclusive messages that tune a whole
// instrument to A4 = a4Hz: Master Coarse Tuning (F0 7F 7F 04 04 00 mm F7, in
// semitones) and Master Fine Tuning (F0 7F 7F 04 03 ll mm F7, a 14-bit share
// of ±100 cents around 0x2000), to all devices.
std::vector<std::vector<uint8_t>> MasterTuningMessages(double a4Hz);

// "FLUID Synth (1234):Synth input port (1234:0) 128:0" -> without the trailing
// client:port numbers, which change between boots.
std::string StripPortNumbers(const std::string& name);
