#pragma once
// The recordings of a soundfont as the program plays them: a stereo pair's
// two sides mixed into one recording that both sides play, each cut after a
// few seconds and faded out, an SF3's Ogg Vorbis decoded. The program's notes last at most a
// second before their release, so the rest of a long piano recording (12 s
// in the bass of MuseScore General) is never heard yet would be held in
// memory while its preset plays: cut and mixed, its piano costs a tenth.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SoundFontHydra.h"

// Reads exactly size bytes at offset of the underlying file into out; throws
// std::runtime_error when it cannot.
using TReadAt = std::function<void(uint64_t offset, void* out, size_t size)>;

// How much of a recording is kept: this long, the last part faded out.
inline constexpr double kKeptSeconds = 2.5, kFadeSeconds = 0.5;

struct TSampleCut {
    uint32_t Frames = 0;    // kept
    uint32_t FadeFrom = 0;  // frames from here to the end fade out; Frames when none do
    bool KeepsLoop = true;  // false: the loop lay in what was cut, the zones playing it no longer loop
    bool operator==(const TSampleCut&) const = default;
};
// A recording of length frames at rate, its loop [loopStart, loopEnd)
// counted from its first frame. A loop that ends within the kept time is
// kept with what follows it to the fade; one beyond it is given up, the
// recording then fading out like any other.
TSampleCut CutOf(uint32_t length, uint32_t loopStart, uint32_t loopEnd, uint32_t rate);

// One recording of the served file: frames of the source sample Left, or the
// mean of Left and Right, a stereo pair's.
struct TPlayedSample {
    TSfSample Header;  // as served, its positions counted from its own first frame
    uint32_t Left = 0;
    std::optional<uint32_t> Right;
    TSampleCut Cut;
};

// Rewrites hydra's instruments to play the served recordings and returns
// them, in the order of the shdr that WriteSamples will write. sources are
// the hydra's sample headers; lengthOf gives one's length in frames (0 for
// one that cannot be read), asked only of the recordings zones play. Two
// zones playing a stereo recording's left and right sides, alike but for the
// side and the pan, both play their mix, each on its side still. Recordings
// no zone plays are left out. Throws std::runtime_error, naming name, on a
// zone whose sample is past the list.
std::vector<TPlayedSample> PlanSamples(TSfHydra& hydra, const std::vector<TSfSample>& sources,
                                       const std::function<uint32_t(uint32_t)>& lengthOf, const std::string& name);

// The sample data of a soundfont: the smpl chunk at [offset, offset + size)
// of the file read by read.
class TSampleSource {
public:
    TSampleSource(TReadAt read, uint64_t offset, uint64_t size)
        : FRead(std::move(read)), FOffset(offset), FSize(size) {}
    // Frames in the recording: from its header for SoundFont 2, from its last
    // Ogg page for SF3. 0 for one that lies outside the chunk.
    uint32_t Length(const TSfSample& s) const;
    // Frames [from, from + count) of the recording into out, 16 bits each; a
    // frame it does not have (past its end, or not decoded from damaged Ogg
    // data) is 0. Throws what read throws.
    void Frames(const TSfSample& s, uint32_t from, uint32_t count, int16_t* out) const;

private:
    TReadAt FRead;
    uint64_t FOffset, FSize;
};

// Frames [from, from + count) of the served recording p; sources are the
// file's sample headers.
void PlayedFrames(const TSampleSource& source, const std::vector<TSfSample>& sources, const TPlayedSample& p,
                  uint32_t from, uint32_t count, int16_t* out);
