#pragma once
// The 128 General MIDI instruments by program number, named in Japanese, so
// the settings page can show what a program number sounds like.
#include <string_view>

// UTF-8 name of program 0-127 (0 is the acoustic grand piano); empty outside that range.
std::string_view GmInstrumentName(int program);
