#pragma once
// The 128 General MIDI instruments by program number, named in the user's language, so
// the settings page can show what a program number sounds like.
#include <string>

// UTF-8 name of program 0-127 (0 is the acoustic grand piano) in the user's
// language; empty outside that range.
std::string GmInstrumentName(int program);
