#pragma once
// Which back ends the program offers, and the process settings they share.
#include <memory>

#include "MidiPort.h"

// The built-in synthesizer first, then the system's MIDI output ports.
std::unique_ptr<TMidiPortService> DefaultPortService();

// Makes JACK and FluidSynth quiet, keeps JACK from starting a server and names
// the program to the sound server. Idempotent; the back ends call it before
// touching audio or MIDI.
void PrepareAudioEnvironment();

// libpulse's latency request for new streams; the synth port sets it unless
// the user had set it before the program touched audio.
inline constexpr const char* PulseLatencyVariable = "PULSE_LATENCY_MSEC";
bool UserPulseLatency();
