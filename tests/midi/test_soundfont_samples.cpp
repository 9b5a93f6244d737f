// The recordings as the program plays them: how much of each is kept, which
// zones play a stereo pair's mix, and the frames made from 16-bit and Ogg
// Vorbis sample data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "Fundamental.h"
#include "SoundFontSamples.h"
#include "TinySoundFont.h"

namespace {

// ---- how much is kept ----

TEST(SampleCut, KeepsWhatANoteCanSound) {
    // At 10000 Hz, 25000 frames are 2.5 s and the fade of 5000 is 0.5 s. The row without a rate
    // has the same times at 44100 Hz: 110250 frames kept, the fade starting at 88200.
    constexpr uint32_t kRate = 10000, kKept = 25000, kFade = 5000;
    struct Case {
        const char* what;
        uint32_t length, loopStart, loopEnd, rate;
        // FadeFrom equal to Frames means no fade. KeepsLoop is true for whatever is kept whole,
        // even where there is no loop to keep.
        TSampleCut want;
    };
    // A loop survives a cut only if it ends by frame 25000. Then the fade comes after it: a loop
    // end of 8000 gives 8000 + 5000 = 13000 frames. With a loop end of 25000 that would be 30000,
    // but a recording of 27000 frames stops it there. The last row's 480000 frames are 2.5 s at
    // 192000 Hz, so the bound is on the rate.
    const Case cases[] = {
        {"short: whole, loop and all", 20000, 100, 19000, kRate, {20000, 20000, true}},
        {"exactly the kept time", kKept, 0, 0, kRate, {kKept, kKept, true}},
        {"long, no loop: cut and faded", 120000, 0, 0, kRate, {kKept, kKept - kFade, false}},
        {"long, loop at its end: given up", 120000, 90000, 119000, kRate, {kKept, kKept - kFade, false}},
        {"long, loop early: kept to the loop's end and a fade", 120000, 1000, 8000, kRate, {8000 + kFade, 8000, true}},
        {"a loop ending right at the kept time", 120000, 1000, kKept, kRate, {kKept + kFade, kKept, true}},
        {"a loop running backwards is no loop", 120000, 8000, 1000, kRate, {kKept, kKept - kFade, false}},
        {"a loop early but the recording ends in the fade", 27000, 0, kKept, kRate, {27000, kKept, true}},
        {"no rate: taken as 44.1 kHz", 200000, 0, 0, 0, {110250, 88200, false}},
        {"an absurd rate is bounded", UINT32_MAX, 0, 0, UINT32_MAX, {480000, 384000, false}},
    };
    for (const Case& c : cases) {
        const TSampleCut got = CutOf(c.length, c.loopStart, c.loopEnd, c.rate);
        EXPECT_EQ(got.Frames, c.want.Frames) << c.what;
        EXPECT_EQ(got.FadeFrom, c.want.FadeFrom) << c.what;
        EXPECT_EQ(got.KeepsLoop, c.want.KeepsLoop) << c.what;
    }
}

// ---- which zones play what ----

TSfSample Side(const char* name, uint16_t type, uint16_t link, uint32_t start, uint32_t frames) {
    TSfSample s;
    std::strncpy(s.Name.data(), name, s.Name.size() - 1);
    // End is exclusive, and the loop lies 10 frames inside either end. For the long sample that is
    // 10 to 9990, far past what is kept.
    s.Start = start, s.End = start + frames, s.LoopStart = start + 10, s.LoopEnd = start + frames - 10;
    // At this low rate 1000 frames last 1 s and stay whole, while 10000 frames last 10 s and are
    // cut to 2500.
    s.Rate = 1000, s.OriginalPitch = 60, s.Type = type, s.Link = link;
    return s;
}

TSfZone Zone(std::vector<TSfGen> gens) { return {std::move(gens), {}}; }
// Amounts are stored as unsigned 16-bit words, so -500 becomes 65036. GenOf casts back through
// int16_t to get the sign again.
TSfGen G(uint16_t oper, int amount) { return {oper, uint16_t(int16_t(amount))}; }
constexpr uint16_t kFineTune = 52;

// Looks in this zone alone. An empty result means the zone does not set the generator itself; a
// global zone may still supply it.
std::optional<int> GenOf(const TSfZone& z, uint16_t oper) {
    for (const TSfGen& g : z.Gens)
        if (g.Oper == oper) return int16_t(g.Amount);
    return std::nullopt;
}

// PlanSamples rewrites the zones of Hydra, so after planning their sample ids are positions in
// Played, no longer in the source list.
struct TPlan {
    TSfHydra Hydra;
    std::vector<TPlayedSample> Played;
};

// Samples: 0 unplayed; 1/2 a pair (left, right), 1000 frames; 3/4 a pair
// whose zones differ in tuning; 5 a right side whose left is not played (6);
// 7 a long recording, 10 s at 1 kHz, with its loop at its end.
TPlan Plan() {
    // Several samples share the same start because planning here works from headers and the length
    // callback; no sample data is read.
    const std::vector<TSfSample> sources = {
        Side("unplayed", kSampleMono, 0, 0, 1000),  Side("Piano L", kSampleLeft, 2, 0, 1000),
        Side("Piano R", kSampleRight, 1, 0, 1000),  Side("Tuned L", kSampleLeft, 4, 0, 1000),
        Side("Tuned R", kSampleRight, 3, 0, 1000),  Side("Lonely R", kSampleRight, 6, 0, 1000),
        Side("Unplayed L", kSampleLeft, 5, 0, 1000), Side("Long", kSampleMono, 0, 0, 10000),
    };
    TSfHydra h;
    // A key range holds its low key in the low byte: 0x3C00 is keys 0 to 60, 0x7F3D is 61 to 127.
    // The zones of the first pair differ only in pan and sample, those of the second also in
    // tuning. The last instrument has no zones, which planning must accept.
    h.Instruments = {
        // A global zone giving the pan and looping every zone.
        {{}, {Zone({G(kGenPan, -500), G(kGenSampleModes, 1)}),
              Zone({G(kGenKeyRange, 0x3C00), G(kGenSampleId, 1)}),
              Zone({G(kGenKeyRange, 0x3C00), G(kGenPan, 500), G(kGenSampleId, 2)}),
              Zone({G(kGenKeyRange, 0x7F3D), G(kFineTune, 5), G(kGenSampleId, 3)}),
              Zone({G(kGenKeyRange, 0x7F3D), G(kFineTune, 6), G(kGenPan, 500), G(kGenSampleId, 4)})}},
        {{}, {Zone({G(kGenSampleId, 5)}), Zone({G(kGenSampleModes, 0), G(kGenSampleId, 7)}),
              Zone({G(kGenSampleModes, 1), G(kGenSampleId, 7)})}},
        {{}, {}},
    };
    TPlan p{h, {}};
    // The callback is given an index into sources; at() throws if planning asks for one outside
    // the list.
    p.Played = PlanSamples(p.Hydra, sources, [&](uint32_t i) { return sources.at(i).End - sources.at(i).Start; },
                           "fixture.sf2");
    return p;
}

TEST(SamplePlan, AStereoPairsZonesBothPlayTheirMixOnTheirOwnSides) {
    const TPlan p = Plan();
    const auto& zones = p.Hydra.Instruments[0].Zones;
    ASSERT_EQ(zones.size(), 5u);
    const int mix = *GenOf(zones[1], kGenSampleId);
    EXPECT_EQ(GenOf(zones[2], kGenSampleId), mix);
    EXPECT_EQ(p.Played[size_t(mix)].Left, 1u);
    EXPECT_EQ(p.Played[size_t(mix)].Right, 2u);
    EXPECT_EQ(p.Played[size_t(mix)].Header.Type, kSampleMono);
    // The pans stay: each side still sounds on its side.
    EXPECT_EQ(GenOf(zones[1], kGenPan), std::nullopt);
    // The left zone sets no pan of its own before or after, so it goes on taking -500 from the
    // global zone.
    EXPECT_EQ(GenOf(zones[2], kGenPan), 500);
}

TEST(SamplePlan, SidesThatDifferOrStandAloneAreServedAsThey) {
    const TPlan p = Plan();
    const auto& zones = p.Hydra.Instruments[0].Zones;
    // Tuned otherwise: each side its own recording, still linked to the other.
    const auto left = size_t(*GenOf(zones[3], kGenSampleId)), right = size_t(*GenOf(zones[4], kGenSampleId));
    ASSERT_NE(left, right);
    EXPECT_FALSE(p.Played[left].Right);
    EXPECT_EQ(p.Played[left].Header.Type, kSampleLeft);
    // Links must be renumbered along with the samples: the sources linked 3 and 4 to each other,
    // but those numbers mean nothing in Played.
    EXPECT_EQ(p.Played[left].Header.Link, right);
    EXPECT_EQ(p.Played[right].Header.Link, left);
    // A right side whose left is not served is mono.
    const auto lonely = size_t(*GenOf(p.Hydra.Instruments[1].Zones[0], kGenSampleId));
    // Left holds the only source of an unpaired recording, even when that source is a right side.
    EXPECT_EQ(p.Played[lonely].Left, 5u);
    EXPECT_EQ(p.Played[lonely].Header.Type, kSampleMono);
    EXPECT_EQ(p.Played[lonely].Header.Link, 0);
    // Unplayed samples are left out: the pair, two tuned sides, the lonely
    // one, the long one.
    EXPECT_EQ(p.Played.size(), 5u);
    for (const TPlayedSample& s : p.Played) EXPECT_NE(s.Left, 0u);
}

TEST(SamplePlan, AZoneLoopingWhatWasCutNoLongerLoops) {
    const TPlan p = Plan();
    const auto& zones = p.Hydra.Instruments[1].Zones;
    const auto& cut = p.Played[size_t(*GenOf(zones[1], kGenSampleId))];
    // 2.5 s at 1000 Hz. The source's loop end of 9990 would lie outside this, so the header's loop
    // end has to come down too.
    EXPECT_EQ(cut.Cut.Frames, 2500u);
    EXPECT_EQ(cut.Header.End, 2500u);
    EXPECT_LE(cut.Header.LoopEnd, cut.Header.End);
    // One zone already asked for no loop and the other asked for one; both must end up with an
    // explicit 0.
    for (const TSfZone& z : {zones[1], zones[2]}) {
        EXPECT_EQ(GenOf(z, kGenSampleModes), 0);
        // In the SoundFont format the sample id is a zone's last generator and what follows it is
        // ignored, so an added loop mode has to go in front of it.
        EXPECT_EQ(z.Gens.back().Oper, kGenSampleId) << "the sample still ends the zone";
    }
    // The short ones keep their loops, the global zone says so still.
    EXPECT_EQ(GenOf(p.Hydra.Instruments[0].Zones[0], kGenSampleModes), 1);
    EXPECT_EQ(GenOf(p.Hydra.Instruments[0].Zones[1], kGenSampleModes), std::nullopt);
}

TEST(SamplePlan, AZonesSamplePastTheListIsRefusedNamingTheFile) {
    TSfHydra h;
    h.Instruments = {{{}, {Zone({G(kGenSampleId, 3)})}}};
    const std::vector<TSfSample> one = {Side("only", kSampleMono, 0, 0, 10)};
    // Caught by hand rather than with EXPECT_THROW, because the message is checked as well as the
    // type.
    try {
        PlanSamples(h, one, [](uint32_t) { return 10u; }, "fixture.sf2");
        ADD_FAILURE() << "planned";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("fixture.sf2"), std::string::npos) << e.what();
    }
}

// ---- frames ----

TReadAt MemoryReader(const std::string& bytes) {
    // The reader holds a reference, so the string must outlive each source built on it; pass a
    // named string, not a temporary.
    return [&bytes](uint64_t offset, void* out, size_t size) {
        // Comparing size with what remains avoids the sum offset + size, which could wrap for a
        // huge offset.
        if (offset > bytes.size() || size > bytes.size() - offset) throw std::runtime_error("past the end");
        std::memcpy(out, bytes.data() + offset, size);
    };
}

std::string Pcm(const std::vector<int16_t>& frames) {
    std::string bytes;
    // Low byte first, as sample data is stored. The cast to unsigned comes before the shift, so -2
    // gives FE FF.
    for (int16_t v : frames) bytes += char(uint16_t(v) & 0xFF), bytes += char(uint16_t(v) >> 8);
    return bytes;
}

TEST(SampleSource, SixteenBitFramesWithinTheChunkOnly) {
    const std::string smpl = "xx" + Pcm({1, -2, 3, -4, 5});  // the chunk starts 2 bytes in
    const TSampleSource source(MemoryReader(smpl), 2, smpl.size() - 2);
    TSfSample s = Side("pcm", kSampleMono, 0, 1, 4);
    EXPECT_EQ(source.Length(s), 4u);
    // Filled with 99 so that zeros past the end prove they were written.
    std::vector<int16_t> out(4, 99);
    // The sample covers frames 1 to 4 of the chunk: -2, 3, -4, 5. Reading from its frame 2 gives
    // -4 and 5, then silence.
    source.Frames(s, 2, 4, out.data());
    EXPECT_EQ(out, (std::vector<int16_t>{-4, 5, 0, 0}));
    s.End = 6;  // past the chunk
    EXPECT_EQ(source.Length(s), 0u);
    // A plain unsigned subtraction, 0 - 1, would give a length of over four billion.
    s.End = 0;  // before its start
    EXPECT_EQ(source.Length(s), 0u);
}

std::vector<int16_t> Sine(double hz, int rate, size_t frames) {
    std::vector<int16_t> x(frames);
    for (size_t i = 0; i < frames; ++i) x[i] = int16_t(std::lround(16000 * std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
    return x;
}

TSfSample OggSample(uint32_t at, size_t bytes) {
    // For an Ogg sample Start and End are byte offsets into the chunk, where for 16-bit samples
    // they count frames.
    TSfSample s = Side("ogg", kSampleMono | kSampleOgg, 0, at, 0);
    s.End = at + uint32_t(bytes);  // as MuseScore General writes it: the next stream's start
    s.Rate = 44100;
    return s;
}

TEST(SampleSource, AnSf3StreamIsDecodedToItsLengthAndPitch) {
    const auto sine = Sine(440, 44100, 44100);
    const std::string ogg = OggVorbis(sine, 44100);
    // The two leading frames take 4 bytes, hence the offset given to OggSample below. The trailing
    // bytes look like the start of another stream, which decoding must not run into.
    const std::string smpl = Pcm({7, 7}) + ogg + "OggS";  // between two others' bytes
    const TSampleSource source(MemoryReader(smpl), 0, smpl.size());
    const TSfSample s = OggSample(4, ogg.size());
    // The length comes from the decoded stream; End - Start would only give its size in bytes.
    ASSERT_EQ(source.Length(s), 44100u);
    std::vector<int16_t> all(44100 + 10, 1);
    source.Frames(s, 0, uint32_t(all.size()), all.data());
    std::vector<float> x(all.begin(), all.begin() + 44100);
    const auto hz = FundamentalHz(x.data(), x.size(), 44100, 440);
    ASSERT_TRUE(hz);
    EXPECT_NEAR(CentsBetween(*hz, 440), 0, 0.5);
    EXPECT_EQ(all[44100], 0) << "past its end";
    // From the middle, the same frames.
    std::vector<int16_t> part(1000);
    source.Frames(s, 20000, 1000, part.data());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 20000));
}

TEST(SampleSource, DamagedOggIsSilenceButAFileThatCannotBeReadIsAFailure) {
    const std::string ogg = OggVorbis(Sine(440, 44100, 4410), 44100);
    std::string damaged = ogg;
    // Starting at byte 0 breaks the stream's signature as well as its contents. XOR with a nonzero
    // value changes each byte it touches.
    for (size_t i = 0; i < damaged.size(); i += 7) damaged[i] = char(damaged[i] ^ 0x5A);
    const TSampleSource source(MemoryReader(damaged), 0, damaged.size());
    const TSfSample s = OggSample(0, damaged.size());
    std::vector<int16_t> out(4410, 1);
    EXPECT_NO_THROW(source.Frames(s, 0, 4410, out.data()));
    // Bad data and a failed read must stay apart: the reader's exception has to reach the caller
    // instead of turning into silence.
    const TSampleSource failing([](uint64_t, void*, size_t) { throw std::runtime_error("disk gone"); }, 0, ogg.size());
    EXPECT_THROW(failing.Frames(OggSample(0, ogg.size()), 0, 10, out.data()), std::runtime_error);
}

TEST(PlayedFrames, APairIsTheMeanOfItsSidesAndTheEndFadesOut) {
    const std::string smpl = Pcm(std::vector<int16_t>(4000, 1000)) + Pcm(std::vector<int16_t>(4000, 3000));
    const TSampleSource source(MemoryReader(smpl), 0, smpl.size());
    const std::vector<TSfSample> sources = {Side("L", kSampleLeft, 1, 0, 4000), Side("R", kSampleRight, 0, 4000, 4000)};
    TPlayedSample p;
    p.Left = 0, p.Right = 1;
    // With the fade from 2000 to 3000, the gain at frame i is (3000 - i) / 1000. The mean of 1000
    // and 3000 is 2000, so frame 2500 gives 1000 and frame 2999 gives 2.
    p.Cut = {3000, 2000, false};
    std::vector<int16_t> out(3100, 7);
    PlayedFrames(source, sources, p, 0, uint32_t(out.size()), out.data());
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[1999], 2000);
    EXPECT_EQ(out[2000], 2000) << "the fade starts at full";
    EXPECT_EQ(out[2500], 1000) << "halfway down";
    EXPECT_EQ(out[2999], 2);
    EXPECT_EQ(out[3000], 0) << "past the cut";
    // Read from inside the fade, the same.
    std::vector<int16_t> tail(10);
    // The gain must follow the position in the recording, not in the output buffer; otherwise a
    // read starting at 2495 would begin at full level instead of 1010.
    PlayedFrames(source, sources, p, 2495, 10, tail.data());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), out.begin() + 2495));
}

}  // namespace
