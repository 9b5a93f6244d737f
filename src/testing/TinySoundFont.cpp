/*
 * Builds a complete SoundFont in memory and writes it to disk in one go. WriteTinySoundFont makes
 * a single looped sine, packed by OggVorbis when an SF3 is asked for, then adds for each preset
 * one preset zone, one instrument and its key and velocity zones. All zones play the same sample
 * and differ only in range and tuning. The record lists grow side by side and point into each
 * other by running index, so an entry's index must be written before the counter it comes from
 * moves on.
 */
#include "TinySoundFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

#include "RiffBytes.h"

namespace {

// 480 Hz at 48 kHz: a period of exactly 100 samples, so the loop is seamless.
// Its pitch is 70 semitones and 50.6 cents; given as 70 and 51 cents.
constexpr int Rate = 48000, Frames = 4800, Period = 100;
// The sine sounds about 51 cents above key 70, so the correction is negative: it takes that excess
// away again.
constexpr int RootKey = 70, RootCorrection = -51;

// The page only points into the stream's own buffers, so its bytes are copied before the next call
// on that stream.
void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

}  // namespace

std::string OggVorbis(const std::vector<int16_t>& frames, int rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.8f) != 0) throw std::runtime_error("cannot encode Ogg Vorbis");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet id, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
    // A decoder needs these three headers first and in this order. The flush below closes their
    // page, so that the audio starts on a new one.
    ogg_stream_packetin(&os, &id), ogg_stream_packetin(&os, &comment), ogg_stream_packetin(&os, &code);
    std::string out;
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) Append(out, page);
    for (size_t at = 0;;) {
        // For 4800 frames n is 1024 four times, then 704, then 0. That last 0 is still passed on,
        // as it tells the encoder to finish.
        const size_t n = std::min<size_t>(1024, frames.size() - at);
        if (n) {
            float** in = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) in[0][i] = frames[at + i] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, int(n));  // 0: the end
        at += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) Append(out, page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page)) Append(out, page);
    // The block and the analysis state still refer to the info, so they are cleared before it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void WriteTinySoundFont(const std::string& path, const std::vector<TTinyPreset>& presets, bool ogg) {
    TRiffBytes info, sdta, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    // The lengths are given because the strings hold zero bytes, which would otherwise end them
    // early.
    info.Chunk("ifil", ogg ? std::string("\x03\x00\x01\x00", 4) : std::string("\x02\x00\x01\x00", 4));
    info.Chunk("isng", std::string("EMU8000\0", 8));
    info.Chunk("INAM", std::string("Tiny test font\0", 16));

    std::vector<int16_t> sine(Frames);
    for (int i = 0; i < Frames; ++i) sine[size_t(i)] = int16_t(std::lround(20000 * std::sin(2 * std::numbers::pi * i / Period)));
    TRiffBytes smpl;
    if (ogg) {
        smpl.Data = OggVorbis(sine, Rate);
    } else {
        for (int16_t v : sine) smpl.U16(uint16_t(v));
        // SoundFont 2 asks for at least 46 zero frames after a sample, as a player may read past
        // its end while interpolating.
        for (int i = 0; i < 46; ++i) smpl.U16(0);
    }
    sdta.Chunk("smpl", smpl.Data);

    // An SF3 gives the stream's bytes, and its loop from the first frame.
    shdr.Name("Sine 480", 20);
    shdr.U32(0), shdr.U32(ogg ? uint32_t(smpl.Data.size()) : Frames), shdr.U32(0), shdr.U32(Frames), shdr.U32(Rate);
    // The correction is stored as a signed byte. Type 1 is a mono sample; the added 0x10 marks it
    // as Vorbis data.
    shdr.U8(RootKey), shdr.U8(uint8_t(int8_t(RootCorrection))), shdr.U16(0), shdr.U16(ogg ? 0x11 : 1);
    shdr.Name("EOS", 20);
    for (int i = 0; i < 5; ++i) shdr.U32(0);
    shdr.U8(0), shdr.U8(0), shdr.U16(0), shdr.U16(0);

    uint16_t pzone = 0, izone = 0, pgenCount = 0, igenCount = 0;
    for (size_t p = 0; p < presets.size(); ++p) {
        const TTinyPreset& t = presets[p];
        phdr.Name(t.Name, 20);
        phdr.U16(uint16_t(t.Program)), phdr.U16(uint16_t(t.Bank)), phdr.U16(pzone);
        phdr.U32(0), phdr.U32(0), phdr.U32(0);
        pbag.U16(pgenCount), pbag.U16(0);
        // Instruments are written one per preset in the same order, so the preset's index is also
        // its instrument's.
        pgen.U16(41), pgen.U16(uint16_t(p));  // instrument
        ++pgenCount, ++pzone;

        inst.Name(t.Name, 20);
        inst.U16(izone);
        // Each half of the keyboard a zone; with a soft layer, two: soft
        // below velocity 100, loud from there.
        for (int half = 0; half < 2; ++half)
            for (int soft = 0; soft < (t.SoftCents ? 2 : 1); ++soft) {
                // With LowCents 10, HighCents -20 and SoftCents 30 the zones get 10, 30, -20, 30:
                // the soft layer ignores the half.
                const int cents = soft ? *t.SoftCents : half ? t.HighCents : t.LowCents;
                ibag.U16(igenCount), ibag.U16(0);
                // The key range has to come first in a zone, and a velocity range directly after
                // it.
                igen.U16(43), igen.U8(half ? 64 : 0), igen.U8(half ? 127 : 63);  // key range
                ++igenCount;
                if (t.SoftCents) igen.U16(44), igen.U8(soft ? 0 : 100), igen.U8(soft ? 99 : 127), ++igenCount;
                igen.U16(52), igen.U16(uint16_t(int16_t(cents)));  // fine tune
                igen.U16(54), igen.U16(1);                         // looped
                igen.U16(53), igen.U16(0);                         // the sample, last
                igenCount += 3, ++izone;
            }
    }
    // Closing records: a reader ends each entry's range where the next entry's begins. Two presets
    // without a soft layer end at 2 preset zones, 4 instrument zones and 16 instrument generators.
    phdr.Name("EOP", 20);
    phdr.U16(0), phdr.U16(0), phdr.U16(pzone), phdr.U32(0), phdr.U32(0), phdr.U32(0);
    pbag.U16(pgenCount), pbag.U16(0);
    pgen.U32(0);
    pmod.Data.assign(10, '\0');
    inst.Name("EOI", 20);
    inst.U16(izone);
    ibag.U16(igenCount), ibag.U16(0);
    igen.U32(0);
    imod.Data.assign(10, '\0');

    TRiffBytes pdta;
    pdta.Chunk("phdr", phdr.Data), pdta.Chunk("pbag", pbag.Data), pdta.Chunk("pmod", pmod.Data);
    pdta.Chunk("pgen", pgen.Data), pdta.Chunk("inst", inst.Data), pdta.Chunk("ibag", ibag.Data);
    pdta.Chunk("imod", imod.Data), pdta.Chunk("igen", igen.Data), pdta.Chunk("shdr", shdr.Data);
    TRiffBytes body, file;
    body.List("INFO", info.Data), body.List("sdta", sdta.Data), body.List("pdta", pdta.Data);
    file.Chunk("RIFF", "sfbk" + body.Data);
    std::ofstream out(path, std::ios::binary);
    out.write(file.Data.data(), std::streamsize(file.Data.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers them
    // all.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}
