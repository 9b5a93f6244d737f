// The soundfont kept to its velocity-127 recordings: the hydra rewritten
// (zones kept and dropped, every index, the ranges widened), the file served
// around it, malformed files refused with the file's name, and FluidSynth
// playing what it is served.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Fundamental.h"
#include "KeyTuning.h"
#include "RiffBytes.h"
#include "SoundFontFile.h"
#include "SoundFontLoader.h"
#include "TempFolder.h"
#include "TinySoundFont.h"

namespace {

// ---- a hydra described zone by zone ----

struct TGenSpec {
    uint16_t Oper, Amount;
};
struct TZoneSpec {
    std::vector<TGenSpec> Gens;
    std::vector<uint16_t> Mods;  // each modulator marked by its first two bytes
};
struct THeaderSpec {
    std::string Name;
    std::vector<TZoneSpec> Zones;
};

uint16_t Range(int lo, int hi) { return uint16_t(lo | hi << 8); }
TGenSpec Key(int lo, int hi) { return {43, Range(lo, hi)}; }
TGenSpec Vel(int lo, int hi) { return {44, Range(lo, hi)}; }
TGenSpec Tune(int cents) { return {52, uint16_t(cents)}; }
TGenSpec Inst(int i) { return {41, uint16_t(i)}; }
TGenSpec Sample(int i) { return {53, uint16_t(i)}; }

// The pdta list as the format has it, indices counted here by hand's rule:
// each header's first bag, each bag's first generator and modulator, and the
// terminal records.
std::string Pdta(const std::vector<THeaderSpec>& presets, const std::vector<THeaderSpec>& instruments) {
    TRiffBytes chunks[8];
    for (int level = 0; level < 2; ++level) {
        TRiffBytes &hdr = chunks[4 * level], &bag = chunks[4 * level + 1], &mod = chunks[4 * level + 2],
                   &gen = chunks[4 * level + 3];
        uint16_t bags = 0, gens = 0, mods = 0;
        auto headers = level ? instruments : presets;
        headers.push_back({level ? "EOI" : "EOP", {}});
        for (const THeaderSpec& h : headers) {
            hdr.Name(h.Name, 20);
            if (level == 0) hdr.U16(0), hdr.U16(0);  // program, bank
            hdr.U16(bags);
            if (level == 0) hdr.U32(0), hdr.U32(0), hdr.U32(0);
            for (const TZoneSpec& z : h.Zones) {
                bag.U16(gens), bag.U16(mods), ++bags;
                for (TGenSpec g : z.Gens) gen.U16(g.Oper), gen.U16(g.Amount), ++gens;
                for (uint16_t m : z.Mods) mod.U16(m), mod.Data.append(8, '\x07'), ++mods;
            }
        }
        bag.U16(gens), bag.U16(mods);
        gen.U32(0);
        mod.Data.append(10, '\0');
    }
    TRiffBytes shdr;
    shdr.Name("Sample", 20), shdr.Data.append(26, '\x05');
    shdr.Name("EOS", 20), shdr.Data.append(26, '\0');
    TRiffBytes body;
    const char* ids[] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen"};
    for (int i = 0; i < 8; ++i) body.Chunk(ids[i], chunks[i].Data);
    body.Chunk("shdr", shdr.Data);
    TRiffBytes list;
    list.List("pdta", body.Data);
    return list.Data;
}

// Two presets and three instruments: layered zones at both levels, global
// zones with and without a velocity range, zones that give their own.
const std::vector<THeaderSpec> kPresets = {
    {"Piano", {{{Tune(5)}, {1}}, {{Vel(0, 63), Inst(0)}, {2}}, {{Key(0, 127), Vel(64, 127), Inst(1)}, {3}}}},
    // No global zone: a first zone with an instrument is an ordinary one. A
    // later zone without an instrument must not become the first.
    {"Organ", {{{Vel(0, 10), Inst(2)}, {}}, {{Tune(9)}, {7}}, {{Inst(2)}, {}}}},
};
const std::vector<THeaderSpec> kInstruments = {
    {"Soft", {{{Vel(0, 63), Sample(0)}, {}}}},
    {"Loud",
     {{{Vel(100, 127), Tune(3)}, {}},
      {{Key(0, 63), Sample(0)}, {}},  // takes the global zone's range
      {{Key(64, 127), Vel(0, 99), Sample(0)}, {4}},
      {{Key(64, 127), Vel(120, 127), Sample(0)}, {5}}}},
    {"Organ", {{{Vel(0, 100)}, {}}, {{Sample(0)}, {}}, {{Vel(0, 127), Sample(0)}, {6}}}},
};
// What KeepLoudestLayer leaves of them.
const std::vector<THeaderSpec> kLoudPresets = {
    {"Piano", {{{Tune(5)}, {1}}, {{Key(0, 127), Vel(0, 127), Inst(1)}, {3}}}},
    {"Organ", {{{Inst(2)}, {}}}},
};
const std::vector<THeaderSpec> kLoudInstruments = {
    {"Soft", {}},
    {"Loud",
     {{{Vel(0, 127), Tune(3)}, {}},
      {{Key(0, 63), Sample(0)}, {}},
      {{Key(64, 127), Vel(0, 127), Sample(0)}, {5}}}},
    {"Organ", {{{Vel(0, 127)}, {}}, {{Vel(0, 127), Sample(0)}, {6}}}},
};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The hydra read back from a LIST pdta chunk.
TSfHydra Hydra(const std::string& list) {
    return ReadHydra(reinterpret_cast<const uint8_t*>(list.data()) + 12, list.size() - 12, "fixture.sf2");
}

TEST(SoundFontHydra, ReadAndWrittenAgainIsTheSameBytes) {
    const std::string pdta = Pdta(kPresets, kInstruments);
    EXPECT_EQ(WriteHydra(Hydra(pdta)), Bytes(pdta));
}

TEST(SoundFontHydra, KeepsTheZonesThatSoundAt127WidenedToEveryVelocity) {
    TSfHydra h = Hydra(Pdta(kPresets, kInstruments));
    KeepLoudestLayer(h);
    // Byte for byte: zones, generators, modulators and every index.
    EXPECT_EQ(WriteHydra(h), Bytes(Pdta(kLoudPresets, kLoudInstruments)));
    // A hydra without layers is left as it is.
    TSfHydra once = h;
    KeepLoudestLayer(once);
    EXPECT_EQ(WriteHydra(once), WriteHydra(h));
}

// ---- the whole file ----

// RIFF sfbk with INFO, a few bytes of sample data and the hydra.
std::string FontFile(const std::string& pdta) {
    TRiffBytes info, sdta, body, file;
    info.Chunk("ifil", std::string("\x02\x00\x04\x00", 4));
    info.Chunk("INAM", std::string("Layers\0", 8));
    sdta.Chunk("smpl", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    body.List("INFO", info.Data), body.List("sdta", sdta.Data);
    file.Chunk("RIFF", "sfbk" + body.Data + pdta);
    return file.Data;
}

TReadAt MemoryReader(const std::string& bytes) {
    return [&bytes](uint64_t offset, void* out, size_t size) {
        if (offset > bytes.size() || size > bytes.size() - offset) throw std::runtime_error("past the end");
        std::memcpy(out, bytes.data() + offset, size);
    };
}

TLoudestLayerFont ReadFont(const std::string& file) {
    return TLoudestLayerFont::Read(MemoryReader(file), file.size(), "fixture.sf2");
}

TEST(SoundFontHydra, TheServedFileIsTheOriginalUpToItsRewrittenHydra) {
    const std::string file = FontFile(Pdta(kPresets, kInstruments));
    const std::string loud = Pdta(kLoudPresets, kLoudInstruments);
    const TLoudestLayerFont font = ReadFont(file);
    std::string want = FontFile(loud);
    ASSERT_EQ(font.Size(), want.size());
    // Read in pieces that straddle each boundary (header, lists, hydra).
    for (size_t piece : {size_t(1), size_t(7), want.size()}) {
        std::string got(want.size(), '\0');
        for (size_t at = 0; at < got.size(); at += piece)
            font.ReadAt(MemoryReader(file), at, got.data() + at, std::min(piece, got.size() - at));
        EXPECT_EQ(got, want) << "in pieces of " << piece;
    }
    char byte;
    EXPECT_THROW(font.ReadAt(MemoryReader(file), font.Size(), &byte, 1), std::runtime_error);
}

// Offset of a hydra sub-chunk's first record in the file.
size_t RecordsOf(const std::string& file, const char* id) { return file.rfind(id) + 8; }

void Put16(std::string& file, size_t at, uint16_t v) { file[at] = char(v), file[at + 1] = char(v >> 8); }
void Put32(std::string& file, size_t at, uint32_t v) { Put16(file, at, uint16_t(v)), Put16(file, at + 2, uint16_t(v >> 16)); }

TEST(SoundFontHydra, AMalformedFileIsRefusedNamingIt) {
    const std::string good = FontFile(Pdta(kPresets, kInstruments));
    ASSERT_NO_THROW(ReadFont(good));
    const size_t phdr = RecordsOf(good, "phdr"), pbag = RecordsOf(good, "pbag"), ibag = RecordsOf(good, "ibag");
    const size_t pbagCount = 7, ibagCount = 9;  // with the terminal bags
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    const Case cases[] = {
        {"not RIFF", [](std::string& f) { f[3] = 'X'; }},
        {"not a soundfont", [](std::string& f) { f[8] = 'W'; }},
        {"the INFO list runs past the end", [](std::string& f) { Put32(f, 16, 0xFFFFFFF0); }},
        {"no sdta list", [](std::string& f) { f.replace(f.find("sdta"), 4, "xdta"); }},
        {"a hydra count past the end", [&](std::string& f) { Put32(f, phdr - 4, 0x7FFFFFFE); }},
        {"a sub-chunk not whole records", [&](std::string& f) { Put32(f, pbag - 4, 6); }},
        {"preset bag indices going backwards", [&](std::string& f) { Put16(f, phdr + 2 * 38 + 24, 1); }},
        {"a bag index past the bags", [&](std::string& f) { Put16(f, phdr + 2 * 38 + 24, 200); }},
        {"generator indices going backwards", [&](std::string& f) { Put16(f, pbag + 2 * 4, 0); }},
        {"a generator index past the generators", [&](std::string& f) { Put16(f, pbag + (pbagCount - 1) * 4, 999); }},
        {"a modulator index past the modulators", [&](std::string& f) { Put16(f, ibag + (ibagCount - 1) * 4 + 2, 99); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.spoil(bad);
        try {
            ReadFont(bad);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("fixture.sf2"), std::string::npos) << e.what();
        }
    }
    // Cut anywhere, the file is refused: the hydra comes last.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_THROW(ReadFont(good.substr(0, size)), std::runtime_error) << "cut at " << size;
    // A sub-chunk without even its terminal record.
    const std::string empty("phdr\0\0\0\0", 8);
    EXPECT_THROW(ReadHydra(reinterpret_cast<const uint8_t*>(empty.data()), empty.size(), "fixture.sf2"),
                 std::runtime_error);
}

// ---- FluidSynth playing what it is served ----

struct TSynth {
    explicit TSynth(const std::string& font, bool ours) {
        settings = new_fluid_settings();
        SetSoundSettings(settings, 48000);
        synth = new_fluid_synth(settings);
        id = ours ? LoadSoundFont(synth, settings, font) : fluid_synth_sfload(synth, font.c_str(), 0);
    }
    ~TSynth() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    // One second of the key at the velocity, mono.
    std::vector<float> Play(int key, int velocity, int frames = 48000) {
        std::vector<float> l(static_cast<size_t>(frames)), r(l.size());
        fluid_synth_noteon(synth, 0, key, velocity);
        fluid_synth_write_float(synth, frames, l.data(), 0, 1, r.data(), 0, 1);
        fluid_synth_all_sounds_off(synth, 0);
        // The voice fades out over the next block: that is not the next note's.
        std::vector<float> tail(4800);
        fluid_synth_write_float(synth, int(tail.size()), tail.data(), 0, 1, tail.data(), 0, 1);
        for (size_t i = 0; i < l.size(); ++i) l[i] = 0.5f * (l[i] + r[i]);
        return l;
    }
    fluid_settings_t* settings;
    fluid_synth_t* synth;
    int id;
};

float Peak(const std::vector<float>& x) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(SoundFontLoader, ASoftNoteSoundsTheLoudRecordingQuieter) {
    TTempDir dir;
    const std::string font = dir.File("layers.sf2");
    TTinyPreset layered{0, 0, "Layers"};
    layered.SoftCents = 40;  // the loud layer is in tune
    WriteTinySoundFont(font, {layered});
    struct Case {
        bool ours;
        int velocity;
        double cents;
    };
    // Within FluidSynth's rounding to whole cents and the sample's own error.
    for (const Case c : {Case{false, 127, 0}, Case{false, 64, 40}, Case{true, 127, 0}, Case{true, 64, 0},
                         Case{true, 1, 0}}) {
        SCOPED_TRACE(std::string(c.ours ? "our loader" : "FluidSynth's") + " at velocity " + std::to_string(c.velocity));
        TSynth s(font, c.ours);
        ASSERT_NE(s.id, FLUID_FAILED);
        ASSERT_EQ(fluid_synth_program_select(s.synth, 0, s.id, 0, 0), FLUID_OK);
        const auto x = s.Play(69, c.velocity);
        const auto hz = FundamentalHz(x.data() + 2400, x.size() - 2400, 48000, 440);
        ASSERT_TRUE(hz);
        EXPECT_NEAR(CentsBetween(*hz, 440), c.cents, 2);
    }
    TSynth s(font, true);
    fluid_synth_program_select(s.synth, 0, s.id, 0, 0);
    const float loud = Peak(s.Play(69, 127)), soft = Peak(s.Play(69, 32));
    EXPECT_LT(soft, 0.5f * loud);
}

TEST(SoundFontLoader, AFileItCannotReadIsLeftToFluidSynth) {
    TTempDir dir;
    const std::string text = dir.File("notes.sf2");
    std::ofstream(text) << "not a soundfont";
    EXPECT_EQ(TSynth(text, true).id, FLUID_FAILED);
    EXPECT_EQ(TSynth(dir.File("missing.sf2"), true).id, FLUID_FAILED);
}

// The font whose piano has nine velocity layers: every key the program
// plays sounds at every velocity, loaded sample by sample through the
// served file (dynamic sample loading opens it again by name).
TEST(SoundFontLoader, MuseScoreGeneralsPianoSoundsAtEveryVelocity) {
    const std::string font = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed";
    // Ours to serve, not left to FluidSynth: its piano keeps one layer of nine.
    std::ifstream in(font, std::ios::binary);
    const TReadAt read = [&](uint64_t offset, void* out, size_t size) {
        if (!in.seekg(std::streamoff(offset)).read(static_cast<char*>(out), std::streamsize(size)))
            throw std::runtime_error("cannot read");
    };
    const auto served = TLoudestLayerFont::Read(read, std::filesystem::file_size(font), font);
    EXPECT_LT(served.Size(), std::filesystem::file_size(font));
    TSynth s(font, true);
    ASSERT_NE(s.id, FLUID_FAILED);
    ASSERT_EQ(fluid_synth_program_select(s.synth, 0, s.id, 0, 0), FLUID_OK);
    for (int key = 36; key <= 96; ++key)
        for (int velocity : {1, 64, 127})
            EXPECT_GT(Peak(s.Play(key, velocity, 4800)), 0) << "key " << key << " velocity " << velocity;
}

}  // namespace
