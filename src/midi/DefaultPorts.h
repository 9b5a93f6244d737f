#pragma once
// Which back ends the program offers.
#include <memory>

#include "MidiPort.h"

// The built-in synthesizer first, then the system's MIDI output ports.
std::unique_ptr<TMidiPortService> DefaultPortService();
