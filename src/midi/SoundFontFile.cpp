/*
 * Presents a soundfont as another one, laid out in memory but never written out whole: the
 * source's INFO list, its recordings as 16-bit samples, and a rewritten pdta. Read parses the
 * source once and fixes the new layout, with every offset and length in it. ReadAt then serves any
 * byte range of that layout, taking small parts from memory and INFO from the source. Sample data
 * goes through ReadFrames, which produces just the frames asked for, so the same source must be
 * readable on each call.
 */
#include "SoundFontFile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// The largest pdta list read: every index in it is 16 bits, so a real one
// stays far below (General MIDI fonts: about 200 KB); more is damage.
constexpr uint64_t kMaxHydraBytes = 32u << 20;
// SoundFont 2 asks for 46 silent frames after each recording.
constexpr uint64_t kGapFrames = 46;

}  // namespace

TPlayedFont TPlayedFont::Read(const TReadAt& read, uint64_t size, const std::string& name) {
    TPlayedFont font;
    if (size < 12) SoundFontMalformed(name, "shorter than a RIFF header");
    read(0, font.FHeader.data(), 12);
    if (!IsChunkId(font.FHeader.data(), "RIFF") || !IsChunkId(font.FHeader.data() + 8, "sfbk"))
        SoundFontMalformed(name, "no RIFF sfbk header");
    // The three lists follow one another without padding, as FluidSynth
    // reads them (MuseScore General's sdta has an odd size).
    uint64_t pos = 12;
    std::optional<TSfHydra> hydra;
    for (const char* id : {"INFO", "sdta", "pdta"}) {
        uint8_t head[12];
        // The length check below keeps pos from passing size, so this subtraction cannot wrap.
        if (size - pos < sizeof head) SoundFontMalformed(name, std::string("the file ends before its ") + id + " list");
        read(pos, head, sizeof head);
        if (!IsChunkId(head, "LIST") || !IsChunkId(head + 8, id))
            SoundFontMalformed(name, std::string("no ") + id + " list where it belongs");
        const uint32_t length = LeU32(head + 4);
        // A list's length counts its 4-byte type but not the 8 bytes of id and length before it.
        if (length < 4 || length > size - pos - 8) SoundFontMalformed(name, std::string("the ") + id + " list runs past the end");
        if (IsChunkId(head + 8, "INFO")) font.FInfoEnd = pos + 8 + length;
        if (IsChunkId(head + 8, "sdta")) {
            // Its first chunk is the 16-bit (or Ogg) sample data; a 24-bit
            // extension after it is not served.
            uint8_t chunk[8];
            if (length < 12) SoundFontMalformed(name, "no smpl chunk");
            read(pos + 12, chunk, sizeof chunk);
            if (!IsChunkId(chunk, "smpl") || LeU32(chunk + 4) > length - 12) SoundFontMalformed(name, "no smpl chunk");
            // 20 bytes lie before the samples: the LIST id and length (8), the type (4), and the
            // smpl id and length (8).
            font.FSourceSmpl = pos + 20;
            font.FSourceSmplSize = LeU32(chunk + 4);
        }
        if (IsChunkId(head + 8, "pdta")) {
            // Checked before the buffer is allocated, so a damaged length cannot ask for
            // gigabytes.
            if (length - 4 > kMaxHydraBytes) SoundFontMalformed(name, "pdta larger than any soundfont's");
            std::vector<uint8_t> body(length - 4);
            read(pos + 12, body.data(), body.size());
            hydra = ReadHydra(body.data(), body.size(), name);
            // Done before the samples are read and planned, so that both work on the reduced
            // lists.
            KeepLoudestLayer(*hydra);
        }
        pos += 8 + length;
    }

    // hydra is set here: pdta is the last of the three lists, and the loop goes on only past a
    // list it has found.
    font.FSources = ReadSamples(*hydra);
    const TSampleSource source(read, font.FSourceSmpl, font.FSourceSmplSize);
    font.FSamples = PlanSamples(
        *hydra, font.FSources, [&](uint32_t i) { return source.Length(font.FSources[i]); }, name);
    std::vector<TSfSample> headers;
    uint64_t frames = 0;
    for (const TPlayedSample& p : font.FSamples) {
        font.FStarts.push_back(frames);
        TSfSample h = p.Header;
        // Positions in a planned header count from its own recording and are moved to where that
        // recording lies in the new data. After a first recording of 1000 frames the second starts
        // at 1046, so its loop start of 200 becomes 1246. The clamp keeps a sum beyond 32 bits
        // from wrapping round to a small position.
        for (uint32_t* at : {&h.Start, &h.End, &h.LoopStart, &h.LoopEnd}) *at = uint32_t(std::min<uint64_t>(frames + *at, UINT32_MAX));
        headers.push_back(h);
        frames += p.Cut.Frames + kGapFrames;
    }
    // One entry more than there are recordings: the end of the last gap, so that ReadFrames can
    // look at FStarts[k + 1] for the last recording too.
    font.FStarts.push_back(frames);
    // The 12 bytes are the sdta type and the smpl chunk's id and length, which the list's length
    // counts along with two bytes a frame.
    if (frames * 2 + 12 > UINT32_MAX) SoundFontMalformed(name, "too large for RIFF once decoded");
    WriteSamples(*hydra, headers);

    uint8_t* s = font.FSdtaHead.data();
    std::memcpy(s, "LIST", 4), PutLe32(s + 4, uint32_t(frames * 2 + 12)), std::memcpy(s + 8, "sdta", 4);
    std::memcpy(s + 12, "smpl", 4), PutLe32(s + 16, uint32_t(frames * 2));
    font.FHydraOffset = font.SmplOffset() + frames * 2;
    // Must follow WriteSamples, so that the bytes carry the moved sample positions.
    font.FHydra = WriteHydra(*hydra);
    if (font.Size() - 8 > UINT32_MAX) SoundFontMalformed(name, "too large for RIFF once decoded");
    PutLe32(font.FHeader.data() + 4, uint32_t(font.Size() - 8));
    return font;
}

// The range must end no later than the last entry of FStarts; no check is made here.
void TPlayedFont::ReadFrames(const TReadAt& read, uint64_t first, uint64_t count, int16_t* out) const {
    const TSampleSource source(read, FSourceSmpl, FSourceSmplSize);
    // The last recording starting at or before first. With starts 0 and 1046, frame 1000 gives
    // recording 0, and frame 1046 gives recording 1.
    size_t k = size_t(std::upper_bound(FStarts.begin(), FStarts.end(), first) - FStarts.begin()) - 1;
    while (count > 0) {
        const uint64_t at = first - FStarts[k], frames = FSamples[k].Cut.Frames;
        // The recording, then its silent gap.
        const uint64_t n = std::min(count, (at < frames ? frames : FStarts[k + 1] - FStarts[k]) - at);
        if (at < frames)
            PlayedFrames(source, FSources, FSamples[k], uint32_t(at), uint32_t(n), out);
        else
            std::fill(out, out + n, int16_t(0));
        out += n, first += n, count -= n;
        // One step is enough, since n never crosses a recording's end and the gap makes every
        // start differ from the next.
        if (first == FStarts[k + 1]) ++k;
    }
}

void TPlayedFont::ReadAt(const TReadAt& read, uint64_t offset, void* out, size_t count) const {
    // The order matters: once offset is known to be within Size(), the subtraction cannot wrap.
    if (offset > Size() || count > Size() - offset) throw std::runtime_error("read past the end of a soundfont");
    auto* to = static_cast<uint8_t*>(out);
    const uint64_t end = offset + count;
    // Copies the part of [offset, end) that lies in [from, until) from bytes.
    const auto copy = [&](uint64_t from, uint64_t until, const auto& bytes) {
        // Each call moves offset on to where the next part begins, so the calls below must stay in
        // file order and leave no hole between parts.
        if (offset >= end || offset >= until || offset < from) return;
        const size_t n = size_t(std::min(end, until) - offset);
        bytes(offset - from, to, n);
        to += n, offset += n;
    };
    copy(0, FHeader.size(), [&](uint64_t at, uint8_t* o, size_t n) { std::memcpy(o, FHeader.data() + at, n); });
    // INFO lies at the same offset in both files, so it is read straight through.
    copy(FHeader.size(), FInfoEnd, [&](uint64_t at, uint8_t* o, size_t n) { read(FHeader.size() + at, o, n); });
    copy(FInfoEnd, SmplOffset(), [&](uint64_t at, uint8_t* o, size_t n) { std::memcpy(o, FSdtaHead.data() + at, n); });
    copy(SmplOffset(), FHydraOffset, [&](uint64_t at, uint8_t* o, size_t n) {
        // A range may begin or end in the middle of a frame, so the frame count is rounded
        // outwards. Four bytes from byte 3 touch frames 1 to 3: first is 1 and frames is (3 + 4 +
        // 1) / 2 - 1 = 3.
        const uint64_t first = at / 2, frames = (at + n + 1) / 2 - first;
        std::vector<int16_t> pcm(frames);
        ReadFrames(read, first, frames, pcm.data());
        for (size_t i = 0; i < n; ++i) {
            const auto v = uint16_t(pcm[(at + i) / 2 - first]);
            // Low byte at even offsets, high byte at odd ones, whatever the machine's own byte
            // order.
            o[i] = uint8_t((at + i) % 2 ? v >> 8 : v);
        }
    });
    copy(FHydraOffset, Size(), [&](uint64_t at, uint8_t* o, size_t n) { std::memcpy(o, FHydra.data() + at, n); });
}
