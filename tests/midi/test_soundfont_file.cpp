// The soundfont as the program plays it: the hydra kept to its velocity-127
// recordings (zones kept and dropped, every index, the ranges widened), the
// SoundFont 2 file served with its recordings made, malformed files refused
// with the file's name, and FluidSynth playing what it is served.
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
std::string Pdta(const std::vector<THeaderSpec>& presets, const std::vector<THeaderSpec>& instruments,
                 const std::string& samples = "") {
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
    if (samples.empty())
        shdr.Name("Sample", 20), shdr.Data.append(26, '\x05');
    else
        shdr.Data = samples;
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

// RIFF sfbk with INFO, the sample data and the hydra.
std::string FontFile(const std::string& pdta, const std::string& samples = "\x01\x02\x03\x04\x05\x06\x07\x08") {
    TRiffBytes info, sdta, body, file;
    info.Chunk("ifil", std::string("\x02\x00\x04\x00", 4));
    info.Chunk("INAM", std::string("Layers\0", 8));
    sdta.Chunk("smpl", samples);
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

TPlayedFont ReadFont(const std::string& file) {
    return TPlayedFont::Read(MemoryReader(file), file.size(), "fixture.sf2");
}

// A piano whose low half plays a stereo pair (100 frames of 1000 left, 3000
// right) and whose high half a long recording (30000 frames of 500 at
// 8 kHz: 3.75 s).
std::string SampledFont() {
    TRiffBytes pcm, shdr;
    const auto frames = [&](int count, int16_t v) {
        for (int i = 0; i < count; ++i) pcm.U16(uint16_t(v));
    };
    const auto header = [&](const char* name, uint32_t start, uint32_t end, uint32_t rate, uint16_t link, uint16_t type) {
        shdr.Name(name, 20);
        shdr.U32(start), shdr.U32(end), shdr.U32(start + 8), shdr.U32(end - 8), shdr.U32(rate);
        shdr.U8(60), shdr.U8(0), shdr.U16(link), shdr.U16(type);
    };
    frames(100, 1000), frames(46, 0), frames(100, 3000), frames(46, 0), frames(30000, 500), frames(46, 0);
    header("Piano L", 0, 100, 8000, 1, 4);
    header("Piano R", 146, 246, 8000, 0, 2);
    header("Long", 292, 30292, 8000, 0, 1);
    const TGenSpec left{17, uint16_t(-500)}, right{17, 500};
    return FontFile(Pdta({{"Piano", {{{Inst(0)}, {}}}}},
                         {{"Piano", {{{Key(0, 63), left, Sample(0)}, {}},
                                     {{Key(0, 63), right, Sample(1)}, {}},
                                     {{Key(64, 127), Sample(2)}, {}}}}},
                         shdr.Data),
                    pcm.Data);
}

uint32_t U32At(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
int16_t FrameAt(const std::string& b, size_t at) { return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

TEST(SoundFontFile, ServedAsSoundFont2WithItsRecordingsMade) {
    const std::string file = SampledFont();
    const TPlayedFont font = ReadFont(file);
    std::string served(font.Size(), '\0');
    font.ReadAt(MemoryReader(file), 0, served.data(), served.size());
    EXPECT_EQ(served.substr(0, 4), "RIFF");
    EXPECT_EQ(U32At(served, 4), served.size() - 8);
    // INFO as it was; then the sample data: the pair's mix and the long one
    // cut to 2.5 s, each followed by 46 silent frames.
    const size_t infoEnd = 12 + 8 + U32At(file, 16);
    EXPECT_EQ(served.substr(0, infoEnd).substr(8), file.substr(0, infoEnd).substr(8));
    const size_t smpl = infoEnd + 20;
    ASSERT_EQ(served.substr(infoEnd + 8, 8), "sdtasmpl");
    const uint32_t frames = 100 + 46 + 20000 + 46;
    EXPECT_EQ(U32At(served, infoEnd + 16), frames * 2);
    EXPECT_EQ(FrameAt(served, smpl), 2000);
    EXPECT_EQ(FrameAt(served, smpl + 2 * 99), 2000);
    EXPECT_EQ(FrameAt(served, smpl + 2 * 100), 0);
    EXPECT_EQ(FrameAt(served, smpl + 2 * 146), 500);
    EXPECT_EQ(FrameAt(served, smpl + 2 * (146 + 16000)), 500) << "the fade's start";
    EXPECT_EQ(FrameAt(served, smpl + 2 * (146 + 18000)), 250) << "halfway down";
    // The headers: where each recording now lies.
    const size_t pdta = smpl + frames * 2;
    TSfHydra h = ReadHydra(reinterpret_cast<const uint8_t*>(served.data()) + pdta + 12, served.size() - pdta - 12,
                           "served");
    const auto samples = ReadSamples(h);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(std::tie(samples[0].Start, samples[0].End, samples[0].Type), std::tuple(0u, 100u, kSampleMono));
    EXPECT_EQ(std::tie(samples[1].Start, samples[1].End), std::tuple(146u, 146u + 20000u));
    // Both sides' zones play the mix.
    const auto& zones = h.Instruments[0].Zones;
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[0].Gens.back().Amount, 0);
    EXPECT_EQ(zones[1].Gens.back().Amount, 0);
    EXPECT_EQ(zones[2].Gens.back().Amount, 1);

    // Read in pieces that straddle each boundary, the same bytes.
    for (size_t piece : {size_t(1), size_t(7), size_t(4093)}) {
        std::string got(served.size(), '\0');
        for (size_t at = 0; at < got.size(); at += piece)
            font.ReadAt(MemoryReader(file), at, got.data() + at, std::min(piece, got.size() - at));
        EXPECT_EQ(got, served) << "in pieces of " << piece;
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
    // A zone playing a sample the list does not have.
    EXPECT_THROW(ReadFont(FontFile(Pdta({}, {{"Bad", {{{Sample(5)}, {}}}}}))), std::runtime_error);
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

TEST(SoundFontLoader, BothSidesOfAStereoPairSoundTheirMix) {
    TTempDir dir;
    const std::string font = dir.File("pair.sf2");
    const std::string bytes = SampledFont();
    std::ofstream(font, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    TSynth s(font, true);
    ASSERT_NE(s.id, FLUID_FAILED);
    ASSERT_EQ(fluid_synth_program_select(s.synth, 0, s.id, 0, 0), FLUID_OK);
    std::vector<float> l(4800), r(l.size());
    fluid_synth_noteon(s.synth, 0, 60, 127);
    fluid_synth_write_float(s.synth, int(l.size()), l.data(), 0, 1, r.data(), 0, 1);
    EXPECT_GT(Peak(l), 0);
    EXPECT_NEAR(Peak(l), Peak(r), 0.01 * Peak(l)) << "the mix, on each side";
}

// The font whose piano has two sets of recordings over nine velocity ranges,
// in stereo and up to 14 s long: every key the program plays sounds at every
// velocity, loaded sample by sample through the served file (dynamic sample
// loading opens it again by name).
TEST(SoundFontLoader, MuseScoreGeneralsPianoSoundsAtEveryVelocity) {
    const std::string font = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed";
    // Ours to serve, not left to FluidSynth: its pairs mixed, no recording
    // longer than what a note can sound.
    std::ifstream in(font, std::ios::binary);
    const TReadAt read = [&](uint64_t offset, void* out, size_t size) {
        if (!in.seekg(std::streamoff(offset)).read(static_cast<char*>(out), std::streamsize(size)))
            throw std::runtime_error("cannot read");
    };
    const auto served = TPlayedFont::Read(read, std::filesystem::file_size(font), font);
    size_t mixed = 0;
    for (const TPlayedSample& p : served.Samples()) {
        mixed += p.Right.has_value();
        EXPECT_LE(p.Cut.Frames, (kKeptSeconds + kFadeSeconds) * p.Header.Rate) << p.Header.Name.data();
    }
    EXPECT_GT(mixed, 40u) << "the piano's forty pairs at least";
    TSynth s(font, true);
    ASSERT_NE(s.id, FLUID_FAILED);
    ASSERT_EQ(fluid_synth_program_select(s.synth, 0, s.id, 0, 0), FLUID_OK);
    for (int key = 36; key <= 96; ++key)
        for (int velocity : {1, 64, 127})
            EXPECT_GT(Peak(s.Play(key, velocity, 4800)), 0) << "key " << key << " velocity " << velocity;
}

// An SF3's Ogg Vorbis recordings are decoded as they are served.
TEST(SoundFontLoader, AnSf3SoundsInTune) {
    TTempDir dir;
    const std::string font = dir.File("tiny.sf3");
    WriteTinySoundFont(font, {TTinyPreset{}}, true);
    TSynth s(font, true);
    ASSERT_NE(s.id, FLUID_FAILED);
    ASSERT_EQ(fluid_synth_program_select(s.synth, 0, s.id, 0, 0), FLUID_OK);
    const auto x = s.Play(69, 127);
    const auto hz = FundamentalHz(x.data() + 2400, x.size() - 2400, 48000, 440);
    ASSERT_TRUE(hz);
    EXPECT_NEAR(CentsBetween(*hz, 440), 0, 2);
}

}  // namespace
