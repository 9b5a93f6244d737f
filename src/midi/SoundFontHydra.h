#pragma once
// A SoundFont 2 / SF3 hydra (the pdta list: presets, instruments, sample
// headers), read and written again, and cut down to the recordings that
// sound at velocity 127, widened to every velocity.
//
// The program plays every chord's top note, and measures every key's tuning,
// at velocity 127. A soundfont with velocity layers (MuseScore General's
// piano has two sets of 40 recordings over nine velocity ranges) would
// otherwise load every layer when its preset is chosen, and a key measured at 127 could sound another
// recording, tuned otherwise, at a softer velocity. Kept to the loudest
// layer, one correction per key holds at every velocity and the other
// layers' samples are never loaded; softer notes come from the loud
// recording, played quieter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian fields and chunk ids, as RIFF has them.
inline uint16_t LeU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LeU32(const uint8_t* p) { return uint32_t(LeU16(p)) | uint32_t(LeU16(p + 2)) << 16; }
inline void PutLe16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
inline void PutLe32(uint8_t* p, uint32_t v) { PutLe16(p, uint16_t(v)), PutLe16(p + 2, uint16_t(v >> 16)); }
inline bool IsChunkId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }
// Throws std::runtime_error "name: not a readable SoundFont (what)".
[[noreturn]] void SoundFontMalformed(const std::string& name, const std::string& what);

// The articulation data (the pdta list, "hydra"): presets and instruments
// with their zones. Records are kept as read; only the indices that tie them
// together are made anew when written.
struct TSfGen {
    uint16_t Oper = 0;
    uint16_t Amount = 0;  // a range: low byte lo, high byte hi
};
using TSfMod = std::array<uint8_t, 10>;
struct TSfZone {
    std::vector<TSfGen> Gens;
    std::vector<TSfMod> Mods;
};
// A phdr (38 bytes) or inst (22 bytes) record and its zones. The last header
// of each list is the terminal one (EOP, EOI), without zones.
struct TSfHeader {
    std::vector<uint8_t> Record;
    std::vector<TSfZone> Zones;
};
struct TSfHydra {
    std::vector<TSfHeader> Presets, Instruments;
    std::vector<uint8_t> SampleHeaders;  // shdr, untouched
};

inline constexpr uint16_t kGenPan = 17, kGenInstrument = 41, kGenKeyRange = 43, kGenVelRange = 44,
                          kGenAttenuation = 48, kGenSampleId = 53, kGenSampleModes = 54;
// What a generator amounts to where a zone does not give it.
int16_t DefaultAmount(uint16_t oper);

// A sample header (shdr record). Start and End are in frames of the smpl
// chunk for SoundFont 2, in bytes of it for an SF3's Ogg Vorbis stream,
// whose loop points then count from its own first frame.
struct TSfSample {
    std::array<char, 20> Name{};
    uint32_t Start = 0, End = 0, LoopStart = 0, LoopEnd = 0, Rate = 0;
    uint8_t OriginalPitch = 60;
    int8_t Correction = 0;
    uint16_t Link = 0, Type = 1;
};
inline constexpr uint16_t kSampleMono = 1, kSampleRight = 2, kSampleLeft = 4, kSampleOgg = 0x10, kSampleRom = 0x8000;
// The hydra's sample headers, without the terminal one.
std::vector<TSfSample> ReadSamples(const TSfHydra& hydra);
// Replaces them, the terminal one added.
void WriteSamples(TSfHydra& hydra, const std::vector<TSfSample>& samples);

// The pdta list's body (what follows "pdta"). name is the file's, for the
// messages. Throws std::runtime_error on anything malformed: a sub-chunk
// missing, out of order or past the end, a size that is not a whole number
// of records, an index past its list or going backwards.
TSfHydra ReadHydra(const uint8_t* data, size_t size, const std::string& name);
// The whole "LIST" chunk, with terminal records and every index rewritten.
std::vector<uint8_t> WriteHydra(const TSfHydra& hydra);

// Drops every preset and instrument zone whose velocity range (its own, else
// its global zone's, else 0-127) leaves out 127, and widens the kept zones'
// ranges to 0-127. A global zone (a first zone without an instrument or
// sample) is always kept; a later zone without one, which FluidSynth
// ignores, is dropped.
void KeepLoudestLayer(TSfHydra& hydra);
