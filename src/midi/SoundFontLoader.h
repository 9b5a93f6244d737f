#pragma once
// How every synthesizer of the program loads its soundfont: through a loader
// of our own in front of FluidSynth's, which serves the file as the program
// plays it (TPlayedFont): its velocity-127 recordings, stereo pairs mixed,
// each cut after a few seconds.
// The live synth and the one that measures its keys load alike, so what is
// measured is what plays.
#include <fluidsynth/types.h>

#include <string>

// Loads path into synth, which has no soundfont yet; settings are the
// synth's. A file that our reader does not take (not a soundfont, or one it
// cannot read) is left to FluidSynth's own loader untouched, so its error is
// FluidSynth's. Returns the font's id, or FLUID_FAILED.
int LoadSoundFont(fluid_synth_t* synth, fluid_settings_t* settings, const std::string& path);
