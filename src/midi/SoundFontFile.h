#pragma once
// A SoundFont 2 / SF3 file as its RIFF lists (INFO, sdta, pdta), and the same
// soundfont with each instrument cut down to the recordings that sound at
// velocity 127, widened to every velocity.
//
// The program plays every chord's top note, and measures every key's tuning,
// at velocity 127. A soundfont with velocity layers (MuseScore General's
// piano has nine, of 40 recordings each) would otherwise load every layer
// when its preset is chosen, and a key measured at 127 could sound another
// recording, tuned otherwise, at a softer velocity. Kept to the loudest
// layer, one correction per key holds at every velocity and the other
// layers' samples are never loaded; softer notes come from the loud
// recording, played quieter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads exactly size bytes at offset of the underlying file into out; throws
// std::runtime_error when it cannot.
using TReadAt = std::function<void(uint64_t offset, void* out, size_t size)>;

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

inline constexpr uint16_t kGenKeyRange = 43, kGenVelRange = 44, kGenInstrument = 41, kGenSampleId = 53;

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

// The rewritten file: the original RIFF header, INFO and sdta bytes (read
// from the file when asked, at the same offsets), then the rewritten pdta
// from memory, with the RIFF size to match.
class TLoudestLayerFont {
public:
    // size: the file's real size. Throws std::runtime_error naming name when
    // the file is not a soundfont this reader understands.
    static TLoudestLayerFont Read(const TReadAt& read, uint64_t size, const std::string& name);
    uint64_t Size() const { return FHydraOffset + FHydra.size(); }
    // Bytes [offset, offset + count) of the rewritten file; the range must
    // lie inside Size(). Throws what read throws.
    void ReadAt(const TReadAt& read, uint64_t offset, void* out, size_t count) const;

private:
    std::array<uint8_t, 12> FHeader{};  // RIFF, size, sfbk
    uint64_t FHydraOffset = 0;           // where the pdta list starts, in both files
    std::vector<uint8_t> FHydra;
};
