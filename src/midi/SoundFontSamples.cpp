#include "SoundFontSamples.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace {

// A rate the header does not give is taken as CD audio's; one beyond any
// real recording's is damage, and bounds what is kept of it.
constexpr uint32_t kDefaultRate = 44100, kMaxRate = 192000;

std::optional<uint16_t> Gen(const TSfZone& z, uint16_t oper) {
    for (const TSfGen& g : z.Gens)
        if (g.Oper == oper) return g.Amount;
    return std::nullopt;
}

void SetGen(TSfZone& z, uint16_t oper, uint16_t amount) {
    for (TSfGen& g : z.Gens)
        if (g.Oper == oper) {
            g.Amount = amount;
            return;
        }
    // Before the sample, which ends a zone.
    auto at = z.Gens.end();
    if (!z.Gens.empty() && z.Gens.back().Oper == kGenSampleId) --at;
    z.Gens.insert(at, {oper, amount});
}

// A generator's value for zone i: its own, else the global zone's, else the default.
int Effective(const std::vector<TSfZone>& zones, size_t i, uint16_t oper) {
    if (const auto g = Gen(zones[i], oper)) return int16_t(*g);
    if (!Gen(zones.front(), kGenSampleId))
        if (const auto g = Gen(zones.front(), oper)) return int16_t(*g);
    return DefaultAmount(oper);
}

// What makes two zones alike but for their sample and pan: the other
// generators that differ from their default, in order, and the modulators.
std::vector<std::pair<uint16_t, uint16_t>> AlikeKey(const TSfZone& z) {
    std::vector<std::pair<uint16_t, uint16_t>> key;
    for (const TSfGen& g : z.Gens)
        if (g.Oper != kGenSampleId && g.Oper != kGenPan && int16_t(g.Amount) != DefaultAmount(g.Oper))
            key.emplace_back(g.Oper, g.Amount);
    std::sort(key.begin(), key.end());
    return key;
}

struct TLoop {
    uint32_t Start, End;
    bool operator==(const TLoop&) const = default;
};
// Counted from the recording's first frame, as an SF3 gives them already.
TLoop LoopOf(const TSfSample& s) {
    if (s.Type & kSampleOgg) return {s.LoopStart, s.LoopEnd};
    const auto from = [&](uint32_t v) { return v >= s.Start ? v - s.Start : 0u; };
    return {from(s.LoopStart), from(s.LoopEnd)};
}

// Whether zones a and b play the left and right sides of one stereo
// recording, alike in all else. The sides' links are not asked for: some
// soundfonts (MuseScore General) leave them out.
bool IsPair(const TSfZone& a, const TSfZone& b, uint32_t left, uint32_t right, const std::vector<TSfSample>& s) {
    const TSfSample &l = s[left], &r = s[right];
    return left != right && (l.Type & kSampleLeft) && (r.Type & kSampleRight) && !((l.Type | r.Type) & kSampleRom) &&
           l.Rate == r.Rate && l.OriginalPitch == r.OriginalPitch &&
           l.Correction == r.Correction && LoopOf(l) == LoopOf(r) && a.Mods == b.Mods && AlikeKey(a) == AlikeKey(b);
}

// ---- Ogg Vorbis over a byte range of the file ----

struct TByteRange {
    const TReadAt* Read;
    uint64_t Begin = 0, Size = 0, Pos = 0;
    std::optional<std::string> Error;  // the file could not be read: not silence, a failure
};

size_t OggRead(void* out, size_t size, size_t count, void* source) {
    auto* r = static_cast<TByteRange*>(source);
    if (size == 0 || r->Error) return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(size) * count, r->Size - r->Pos) / size * size;
    try {
        if (n) (*r->Read)(r->Begin + r->Pos, out, size_t(n));
    } catch (const std::exception& e) {
        r->Error = e.what();
        return 0;
    }
    r->Pos += n;
    return size_t(n / size);
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<TByteRange*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(r->Pos) : int64_t(r->Size);
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || offset < -base ||
        offset > int64_t(r->Size) - base)
        return -1;
    r->Pos = uint64_t(base + offset);
    return 0;
}

long OggTell(void* source) { return long(static_cast<TByteRange*>(source)->Pos); }

constexpr ov_callbacks kOggCallbacks{OggRead, OggSeek, nullptr, OggTell};

int16_t ToShort(float x) { return std::isnan(x) ? 0 : int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); }

// The granule position of the last complete page in bytes[0, n) that ends a
// packet: the frames of a stream that starts at 0.
std::optional<uint64_t> LastGranule(const uint8_t* bytes, size_t n) {
    for (size_t pos = n >= 27 ? n - 27 + 1 : 0; pos-- > 0;) {
        const uint8_t* p = bytes + pos;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) continue;
        const size_t segments = p[26];
        if (pos + 27 + segments > n) continue;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += p[27 + i];
        if (pos + 27 + segments + body > n) continue;
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | p[6 + i];
        if (int64_t(granule) >= 0) return granule;  // -1: no packet ends on this page
    }
    return std::nullopt;
}

}  // namespace

TSampleCut CutOf(uint32_t length, uint32_t loopStart, uint32_t loopEnd, uint32_t rate) {
    rate = std::min(rate ? rate : kDefaultRate, kMaxRate);
    const auto kept = uint32_t(kKeptSeconds * rate), fade = uint32_t(kFadeSeconds * rate);
    if (length <= kept) return {length, length, true};
    if (loopStart < loopEnd && loopEnd <= kept) return {std::min(length, loopEnd + fade), loopEnd, true};
    return {kept, kept - fade, false};
}

std::vector<TPlayedSample> PlanSamples(TSfHydra& hydra, const std::vector<TSfSample>& sources,
                                       const std::function<uint32_t(uint32_t)>& lengthOf, const std::string& name) {
    constexpr uint32_t kAlone = UINT32_MAX;
    std::vector<TPlayedSample> played;
    std::map<std::pair<uint32_t, uint32_t>, uint16_t> index;  // (left, right or kAlone)
    const auto playedOf = [&](uint32_t left, uint32_t right) {
        if (const auto it = index.find({left, right}); it != index.end()) return it->second;
        // Sample indices are 16 bits, the terminal header taking the last.
        if (played.size() >= 0xFFFF) throw std::runtime_error(name + ": too many recordings to serve");
        const auto it = index.emplace(std::pair{left, right}, uint16_t(played.size())).first;
        const TSfSample& s = sources[left];
        const TLoop loop = LoopOf(s);
        TPlayedSample& p = played.emplace_back();
        p.Left = left;
        if (right != kAlone) p.Right = right;
        p.Cut = CutOf(p.Right ? std::min(lengthOf(left), lengthOf(right)) : lengthOf(left), loop.Start, loop.End, s.Rate);
        p.Header = s;
        p.Header.Start = 0;
        p.Header.End = p.Cut.Frames;
        p.Header.LoopStart = std::min(loop.Start, p.Cut.Frames);
        p.Header.LoopEnd = std::min(loop.End, p.Cut.Frames);
        p.Header.Type = p.Right ? kSampleMono : uint16_t(s.Type & ~kSampleOgg);
        p.Header.Link = 0;
        return it->second;
    };

    for (TSfHeader& instrument : hydra.Instruments) {
        auto& zones = instrument.Zones;
        std::vector<std::optional<uint32_t>> sample(zones.size());
        for (size_t i = 0; i < zones.size(); ++i)
            if (const auto s = Gen(zones[i], kGenSampleId)) {
                if (*s >= sources.size()) SoundFontMalformed(name, "a zone's sample is past the list");
                sample[i] = *s;
            }
        // Each left side with the first zone alike that plays its right side:
        // both then play their mix.
        std::vector<std::optional<std::pair<uint32_t, uint32_t>>> mix(zones.size());
        for (size_t i = 0; i < zones.size(); ++i) {
            if (!sample[i] || mix[i] || !(sources[*sample[i]].Type & kSampleLeft)) continue;
            for (size_t j = 0; j < zones.size(); ++j)
                if (j != i && sample[j] && !mix[j] && IsPair(zones[i], zones[j], *sample[i], *sample[j], sources)) {
                    mix[i] = mix[j] = std::pair{*sample[i], *sample[j]};
                    break;
                }
        }
        for (size_t i = 0; i < zones.size(); ++i) {
            if (!sample[i]) continue;
            const uint16_t p = mix[i] ? playedOf(mix[i]->first, mix[i]->second) : playedOf(*sample[i], kAlone);
            SetGen(zones[i], kGenSampleId, p);
            if (!played[p].Cut.KeepsLoop && Effective(zones, i, kGenSampleModes) != 0)
                SetGen(zones[i], kGenSampleModes, 0);
        }
    }

    // A side served alone keeps its link where its other side is served alone too.
    for (TPlayedSample& p : played) {
        if (p.Right || !(p.Header.Type & (kSampleLeft | kSampleRight | 8))) continue;
        const auto it = index.find({sources[p.Left].Link, kAlone});
        if (it != index.end()) {
            p.Header.Link = it->second;
        } else {
            p.Header.Type = uint16_t(kSampleMono | (p.Header.Type & kSampleRom));
        }
    }
    return played;
}

uint32_t TSampleSource::Length(const TSfSample& s) const {
    if (s.Type & kSampleRom) return 0;
    if (!(s.Type & kSampleOgg)) return s.End >= s.Start && uint64_t(s.End) * 2 <= FSize ? s.End - s.Start : 0;
    // The stream is the bytes [Start, End]; its last pages say how long it is.
    if (s.Start >= FSize || s.End < s.Start) return 0;
    const uint64_t size = std::min<uint64_t>(uint64_t(s.End) + 1, FSize) - s.Start;
    for (const uint64_t tail : {uint64_t(8192), uint64_t(65536 + 512)}) {
        const size_t n = size_t(std::min(size, tail));
        std::vector<uint8_t> bytes(n);
        FRead(FOffset + s.Start + (size - n), bytes.data(), n);
        if (const auto g = LastGranule(bytes.data(), n)) return uint32_t(std::min<uint64_t>(*g, UINT32_MAX));
        if (n == size) break;
    }
    return 0;
}

void TSampleSource::Frames(const TSfSample& s, uint32_t from, uint32_t count, int16_t* out) const {
    std::fill(out, out + count, int16_t(0));
    if (s.Type & kSampleRom) return;
    if (!(s.Type & kSampleOgg)) {
        const uint32_t length = Length(s);
        if (from >= length) return;
        const uint32_t n = std::min(count, length - from);
        std::vector<uint8_t> bytes(size_t(n) * 2);
        FRead(FOffset + (uint64_t(s.Start) + from) * 2, bytes.data(), bytes.size());
        for (uint32_t i = 0; i < n; ++i) out[i] = int16_t(LeU16(&bytes[2 * i]));
        return;
    }
    if (s.Start >= FSize || s.End < s.Start) return;
    TByteRange range{&FRead, FOffset + s.Start, std::min<uint64_t>(uint64_t(s.End) + 1, FSize) - s.Start};
    OggVorbis_File vf;
    if (ov_open_callbacks(&range, &vf, nullptr, 0, kOggCallbacks) == 0) {
        uint32_t done = 0;
        if (from == 0 || ov_pcm_seek(&vf, from) == 0) {
            int bitstream = 0, holes = 0;
            while (done < count && holes < 64) {
                float** pcm = nullptr;
                const long n = ov_read_float(&vf, &pcm, int(std::min<uint32_t>(count - done, 4096)), &bitstream);
                if (n == OV_HOLE) {
                    ++holes;
                    continue;
                }
                if (n <= 0) break;
                for (long i = 0; i < n; ++i) out[done + uint32_t(i)] = ToShort(pcm[0][i]);
                done += uint32_t(n);
            }
        }
        ov_clear(&vf);
    }
    if (range.Error) throw std::runtime_error(*range.Error);
}

void PlayedFrames(const TSampleSource& source, const std::vector<TSfSample>& sources, const TPlayedSample& p,
                  uint32_t from, uint32_t count, int16_t* out) {
    std::fill(out, out + count, int16_t(0));
    const TSampleCut& cut = p.Cut;
    if (from >= cut.Frames) return;
    const uint32_t n = std::min(count, cut.Frames - from);
    source.Frames(sources[p.Left], from, n, out);
    if (p.Right) {
        std::vector<int16_t> right(n);
        source.Frames(sources[*p.Right], from, n, right.data());
        for (uint32_t i = 0; i < n; ++i) out[i] = int16_t((int(out[i]) + right[i]) / 2);
    }
    const double fade = cut.Frames - cut.FadeFrom;
    for (uint32_t i = from < cut.FadeFrom ? cut.FadeFrom - from : 0; i < n; ++i)
        out[i] = int16_t(std::lround(out[i] * ((cut.Frames - (from + i)) / fade)));
}
