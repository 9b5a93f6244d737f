#pragma once
// A soundfont file served as the program plays it: kept to its velocity-127
// recordings (SoundFontHydra.h), each stereo pair mixed into one, each
// recording cut after a few seconds and an SF3's decoded (SoundFontSamples.h),
// as a SoundFont 2 file of 16-bit samples whose sample data is made when
// read. FluidSynth loads only the played preset's recordings, so that is all
// a large soundfont costs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SoundFontSamples.h"

class TPlayedFont {
public:
    // size: the file's real size. Throws std::runtime_error naming name when
    // the file is not a soundfont this reader understands.
    static TPlayedFont Read(const TReadAt& read, uint64_t size, const std::string& name);
    uint64_t Size() const { return FHydraOffset + FHydra.size(); }
    // Bytes [offset, offset + count) of the served file; the range must lie
    // inside Size(). Throws what read throws.
    void ReadAt(const TReadAt& read, uint64_t offset, void* out, size_t count) const;
    const std::vector<TPlayedSample>& Samples() const { return FSamples; }

private:
    std::array<uint8_t, 12> FHeader{};  // RIFF, size, sfbk
    uint64_t FInfoEnd = 0;              // the INFO list, as in the original file, ends here
    std::array<uint8_t, 20> FSdtaHead{};  // LIST, size, sdta, smpl, size
    uint64_t FSourceSmpl = 0, FSourceSmplSize = 0;  // the original's sample data
    std::vector<TSfSample> FSources;
    std::vector<TPlayedSample> FSamples;
    std::vector<uint64_t> FStarts;  // each served recording's first frame, then the end of the last
    uint64_t FHydraOffset = 0;
    std::vector<uint8_t> FHydra;

    uint64_t SmplOffset() const { return FInfoEnd + FSdtaHead.size(); }
    void ReadFrames(const TReadAt& read, uint64_t first, uint64_t count, int16_t* out) const;
};
