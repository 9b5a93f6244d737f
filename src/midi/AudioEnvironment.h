#pragma once
// The process settings that every audio and MIDI back end shares.

// Makes JACK and ALSA quiet, keeps JACK from starting a server and names
// the program to the sound server. Idempotent; the back ends call it before
// touching audio or MIDI.
void PrepareAudioEnvironment();

// libpulse's latency request for new streams; the synth port sets it unless
// the user had set it before the program touched audio.
inline constexpr const char* PulseLatencyVariable = "PULSE_LATENCY_MSEC";
bool UserPulseLatency();
