#pragma once
// The soundfonts installed for the built-in synthesizer, and which of them it
// takes when the user has chosen none.
#include <string>
#include <vector>

struct TSoundFontFile {
    std::string Path;  // the file itself, links resolved
    std::string Name;  // as shown: "FluidR3 GM" for FluidR3_GM.sf2
    // Lower is better: the piano's quality, as heard in the program.
    //   0 MuseScore General: a sampled grand with its overtones, two loudness layers
    //   1 FluidR3_GM: a good piano, a little dull
    //   2 TimGM6mb: small; its piano's upper overtones are filtered away
    //   3 any other
    int Rank = 3;
};

// Where soundfonts are installed, the user's first: for $XDG_DATA_HOME
// (~/.local/share) and each of $XDG_DATA_DIRS (/usr/local/share:/usr/share),
// its soundfonts, sounds/sf2 and sounds/sf3 folders.
std::vector<std::string> SoundFontFolders();
// The .sf2 and .sf3 files of those folders, each file once however many links
// lead to it, best ranked first, then by name.
std::vector<TSoundFontFile> InstalledSoundFonts(const std::vector<std::string>& folders = SoundFontFolders());
TSoundFontFile DescribeSoundFont(const std::string& path);
// Why path cannot be a soundfont (Japanese): missing, no file, unreadable, or
// not a SoundFont 2/3 file; empty when it looks like one. Loading may still
// find it damaged further in.
std::string SoundFontProblem(const std::string& path);
