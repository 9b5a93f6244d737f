/*
 * Parses the pdta list into headers that own their zones, filters those zones by velocity, and
 * flattens the tree back into index-linked chunks. ReadHydra checks each sub-chunk's bounds before
 * ReadLevel follows the bag indices, and the records are copied, so the result does not depend on
 * the input buffer. Zones can then be dropped freely, because WriteLevel counts every index
 * afresh. Sample headers stay raw bytes, which ReadSamples decodes and WriteSamples replaces.
 * WriteHydra emits those bytes as they stand, so WriteSamples has to come before it.
 */
#include "SoundFontHydra.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// One hydra sub-chunk: Count records of Size bytes.
struct TRecords {
    // Borrowed from the buffer given to ReadHydra, not owned.
    const uint8_t* Data = nullptr;
    size_t Size = 0, Count = 0;
    const uint8_t* At(size_t i) const { return Data + i * Size; }
};

struct THydraChunk {
    const char* Id;
    size_t Record;
};
// In the order the format requires (and FluidSynth reads).
constexpr THydraChunk kHydraChunks[] = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                                        {"ibag", 4},  {"imod", 10}, {"igen", 4},  {"shdr", 46}};
// Byte offsets of the 16-bit bag index: phdr has a 20-byte name, preset and bank before it, inst
// only the name. The sample record size must match the shdr entry above.
constexpr size_t kPresetBagAt = 24, kInstrumentBagAt = 20, kSampleRecord = 46;

// Presets (or instruments) with their zones: header h's zones are bags
// [bag(h), bag(h + 1)), bag b's generators [gen(b), gen(b + 1)), and so for
// modulators. The terminal header ends the last one's zones.
std::vector<TSfHeader> ReadLevel(const TRecords& headers, size_t bagAt, const TRecords& bags, const TRecords& mods,
                                 const TRecords& gens, const std::string& level, const std::string& name) {
    std::vector<TSfHeader> out(headers.Count);
    for (size_t h = 0; h < headers.Count; ++h) {
        out[h].Record.assign(headers.At(h), headers.At(h) + headers.Size);
        // The terminal header keeps its record but gets no zones, as there is no following header
        // to end them.
        if (h + 1 == headers.Count) break;
        const size_t first = LeU16(headers.At(h) + bagAt), next = LeU16(headers.At(h + 1) + bagAt);
        if (next < first) SoundFontMalformed(name, level + " bag indices go backwards");
        // Equality is refused too: bag next is itself read below, as the end of the last zone.
        // With 3 bags, next may be 2 at most.
        if (next >= bags.Count) SoundFontMalformed(name, level + " bag index past the end of its bags");
        out[h].Zones.resize(next - first);
        for (size_t b = first; b < next; ++b) {
            const size_t g0 = LeU16(bags.At(b)), g1 = LeU16(bags.At(b + 1));
            const size_t m0 = LeU16(bags.At(b) + 2), m1 = LeU16(bags.At(b + 1) + 2);
            if (g1 < g0 || m1 < m0) SoundFontMalformed(name, level + " generator or modulator indices go backwards");
            // Here equality is allowed, since g1 and m1 are exclusive ends and are never read
            // themselves.
            if (g1 > gens.Count || m1 > mods.Count)
                SoundFontMalformed(name, level + " generator or modulator index past the end of its list");
            TSfZone& zone = out[h].Zones[b - first];
            for (size_t g = g0; g < g1; ++g) zone.Gens.push_back({LeU16(gens.At(g)), LeU16(gens.At(g) + 2)});
            for (size_t m = m0; m < m1; ++m) std::memcpy(zone.Mods.emplace_back().data(), mods.At(m), sizeof(TSfMod));
        }
    }
    return out;
}

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

// Hydra indices are 16-bit fields, so a larger count must fail here rather than wrap round and
// point at the wrong record.
uint16_t Index(size_t i) {
    if (i > 0xFFFF) throw std::runtime_error("soundfont hydra too large to write");
    return uint16_t(i);
}

struct TLevelChunks {
    std::vector<uint8_t> Headers, Bags, Mods, Gens;
};

// Rebuilds one level from the tree. Each header and bag stores the running totals before its own
// content is added, so headers with 2, 1 and 0 zones get bag indices 0, 2 and 3. The last header
// must be the terminal one, whose index then names the terminal bag appended below.
TLevelChunks WriteLevel(const std::vector<TSfHeader>& headers, size_t bagAt) {
    TLevelChunks c;
    size_t bags = 0, gens = 0, mods = 0;
    uint8_t rec[4];
    for (const TSfHeader& h : headers) {
        const size_t at = c.Headers.size();
        Append(c.Headers, h.Record.data(), h.Record.size());
        PutLe16(c.Headers.data() + at + bagAt, Index(bags));
        for (const TSfZone& z : h.Zones) {
            PutLe16(rec, Index(gens));
            PutLe16(rec + 2, Index(mods));
            Append(c.Bags, rec, 4);
            ++bags;
            for (const TSfGen& g : z.Gens) {
                PutLe16(rec, g.Oper);
                PutLe16(rec + 2, g.Amount);
                Append(c.Gens, rec, 4);
            }
            for (const TSfMod& m : z.Mods) Append(c.Mods, m.data(), m.size());
            gens += z.Gens.size();
            mods += z.Mods.size();
        }
    }
    // Terminal records: the bag that ends the last zone, an empty generator
    // and modulator.
    PutLe16(rec, Index(gens));
    PutLe16(rec + 2, Index(mods));
    Append(c.Bags, rec, 4);
    c.Gens.resize(c.Gens.size() + 4, 0);
    c.Mods.resize(c.Mods.size() + sizeof(TSfMod), 0);
    return c;
}

// No pad byte is written: RIFF wants chunks of even length, and all hydra records have even sizes.
void AppendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    uint8_t head[8];
    std::memcpy(head, id, 4);
    PutLe32(head + 4, uint32_t(body.size()));
    Append(out, head, 8);
    Append(out, body.data(), body.size());
}

// Empty means the zone gives no range of its own, which lets the caller fall back to the global
// zone. The first range found wins.
std::optional<uint16_t> VelocityRange(const TSfZone& z) {
    for (const TSfGen& g : z.Gens)
        if (g.Oper == kGenVelRange) return g.Amount;
    return std::nullopt;
}

bool HasGen(const TSfZone& z, uint16_t oper) {
    return std::any_of(z.Gens.begin(), z.Gens.end(), [&](const TSfGen& g) { return g.Oper == oper; });
}

// The target is the generator that links a zone to the level below: instrument for presets, sample
// for instruments. A first zone without it is the global one and is left out of the filtering.
void KeepLoudestZones(std::vector<TSfHeader>& headers, uint16_t target) {
    for (TSfHeader& h : headers) {
        auto& zones = h.Zones;
        if (zones.empty()) continue;
        const bool hasGlobal = !HasGen(zones.front(), target);
        const std::optional<uint16_t> globalRange = hasGlobal ? VelocityRange(zones.front()) : std::nullopt;
        const auto firstLocal = zones.begin() + (hasGlobal ? 1 : 0);
        // A later zone without an instrument (sample) is ignored by
        // FluidSynth; it goes too, lest it become the first zone, a global one.
        zones.erase(std::remove_if(firstLocal, zones.end(),
                                   [&](const TSfZone& z) {
                                       // Low byte is the lowest velocity, high byte the highest,
                                       // so 127 << 8 means 0-127. A range of 64-127 is 0x7F40 and
                                       // stays; 0-99 is 0x6300 and goes, as its high byte is below
                                       // 127.
                                       const uint16_t r = VelocityRange(z).value_or(globalRange.value_or(127 << 8));
                                       return (r & 0xFF) > 127 || (r >> 8) < 127 || !HasGen(z, target);
                                   }),
                    zones.end());
        // The global zone is widened as well, or its range would still limit the kept zones that
        // inherit it. Zones without a range need no new generator.
        for (TSfZone& z : zones)
            for (TSfGen& g : z.Gens)
                if (g.Oper == kGenVelRange) g.Amount = 127 << 8;
    }
}

}  // namespace

void SoundFontMalformed(const std::string& name, const std::string& what) {
    throw std::runtime_error(name + ": not a readable SoundFont (" + what + ")");
}

TSfHydra ReadHydra(const uint8_t* data, size_t size, const std::string& name) {
    TRecords chunks[std::size(kHydraChunks)];
    size_t pos = 0;
    for (size_t i = 0; i < std::size(kHydraChunks); ++i) {
        const std::string id = kHydraChunks[i].Id;
        // pos never exceeds size, because each length is checked against what remains, so these
        // unsigned subtractions cannot wrap.
        if (size - pos < 8) SoundFontMalformed(name, "pdta ends before its " + id);
        if (!IsChunkId(data + pos, id.c_str())) SoundFontMalformed(name, "pdta lacks " + id + " where it belongs");
        const uint32_t length = LeU32(data + pos + 4);
        if (length > size - pos - 8) SoundFontMalformed(name, id + " runs past the end of pdta");
        const size_t record = kHydraChunks[i].Record;
        if (length % record != 0) SoundFontMalformed(name, id + " is not a whole number of records");
        if (length == 0) SoundFontMalformed(name, id + " lacks its terminal record");
        chunks[i] = {data + pos + 8, record, length / record};
        pos += 8 + length;
    }
    TSfHydra h;
    h.Presets = ReadLevel(chunks[0], kPresetBagAt, chunks[1], chunks[2], chunks[3], "preset", name);
    h.Instruments = ReadLevel(chunks[4], kInstrumentBagAt, chunks[5], chunks[6], chunks[7], "instrument", name);
    h.SampleHeaders.assign(chunks[8].Data, chunks[8].Data + chunks[8].Size * chunks[8].Count);
    return h;
}

std::vector<uint8_t> WriteHydra(const TSfHydra& hydra) {
    const TLevelChunks p = WriteLevel(hydra.Presets, kPresetBagAt), i = WriteLevel(hydra.Instruments, kInstrumentBagAt);
    std::vector<uint8_t> body{'p', 'd', 't', 'a'};
    AppendChunk(body, "phdr", p.Headers);
    AppendChunk(body, "pbag", p.Bags);
    AppendChunk(body, "pmod", p.Mods);
    AppendChunk(body, "pgen", p.Gens);
    AppendChunk(body, "inst", i.Headers);
    AppendChunk(body, "ibag", i.Bags);
    AppendChunk(body, "imod", i.Mods);
    AppendChunk(body, "igen", i.Gens);
    AppendChunk(body, "shdr", hydra.SampleHeaders);
    std::vector<uint8_t> list;
    AppendChunk(list, "LIST", body);
    return list;
}

// Amounts are signed here, while TSfGen holds the raw 16 bits, so callers must convert before
// comparing.
int16_t DefaultAmount(uint16_t oper) {
    switch (oper) {
        case 8: return 13500;  // initial filter cutoff
        case 21: case 23: case 25: case 26: case 27: case 28: case 30:
        case 33: case 34: case 35: case 36: case 38: return -12000;  // envelope and LFO times
        case kGenKeyRange: case kGenVelRange: return int16_t(127 << 8);
        case 46: case 47: case 58: return -1;  // fixed key, fixed velocity, root key
        case 56: return 100;  // scale tuning
        default: return 0;
    }
}

std::vector<TSfSample> ReadSamples(const TSfHydra& hydra) {
    const size_t count = hydra.SampleHeaders.size() / kSampleRecord;
    // Leaves out the terminal record; the test keeps an empty list from wrapping to a huge count.
    std::vector<TSfSample> out(count > 0 ? count - 1 : 0);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* r = hydra.SampleHeaders.data() + i * kSampleRecord;
        TSfSample& s = out[i];
        std::memcpy(s.Name.data(), r, s.Name.size());
        s.Start = LeU32(r + 20), s.End = LeU32(r + 24), s.LoopStart = LeU32(r + 28), s.LoopEnd = LeU32(r + 32);
        s.Rate = LeU32(r + 36);
        s.OriginalPitch = r[40];
        // Signed: a byte of 0xFB is a correction of -5.
        s.Correction = int8_t(r[41]);
        s.Link = LeU16(r + 42), s.Type = LeU16(r + 44);
    }
    return out;
}

void WriteSamples(TSfHydra& hydra, const std::vector<TSfSample>& samples) {
    std::vector<uint8_t>& out = hydra.SampleHeaders;
    // Zero-filling one record more than there are samples leaves the terminal header blank but for
    // the name set at the end.
    out.assign((samples.size() + 1) * kSampleRecord, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        uint8_t* r = out.data() + i * kSampleRecord;
        const TSfSample& s = samples[i];
        std::memcpy(r, s.Name.data(), s.Name.size());
        PutLe32(r + 20, s.Start), PutLe32(r + 24, s.End), PutLe32(r + 28, s.LoopStart), PutLe32(r + 32, s.LoopEnd);
        PutLe32(r + 36, s.Rate);
        r[40] = s.OriginalPitch;
        r[41] = uint8_t(s.Correction);
        PutLe16(r + 42, s.Link), PutLe16(r + 44, s.Type);
    }
    std::memcpy(out.data() + samples.size() * kSampleRecord, "EOS", 3);
}

// Only zones are removed, never headers, so the instrument and sample numbers held in the kept
// zones still point at the same entries.
void KeepLoudestLayer(TSfHydra& hydra) {
    KeepLoudestZones(hydra.Presets, kGenInstrument);
    KeepLoudestZones(hydra.Instruments, kGenSampleId);
}
