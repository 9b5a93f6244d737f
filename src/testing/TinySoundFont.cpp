#include "TinySoundFont.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace {

struct TBytes {
    std::string Data;
    void U8(uint8_t v) { Data.push_back(char(v)); }
    void U16(uint16_t v) { U8(uint8_t(v)), U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
    void Name(const std::string& s, size_t size) {
        std::string n = s.substr(0, size - 1);
        n.resize(size, '\0');
        Data += n;
    }
    void Chunk(const char* id, const std::string& body) {
        Data += std::string(id, 4);
        U32(uint32_t(body.size()));
        Data += body;
        if (body.size() % 2) U8(0);
    }
    void List(const char* type, const std::string& body) { Chunk("LIST", std::string(type, 4) + body); }
};

// 480 Hz at 48 kHz: a period of exactly 100 samples, so the loop is seamless.
// Its pitch is 70 semitones and 50.6 cents; given as 70 and 51 cents.
constexpr int Rate = 48000, Frames = 4800, Period = 100;
constexpr int RootKey = 70, RootCorrection = -51;

}  // namespace

void WriteTinySoundFont(const std::string& path, const std::vector<TTinyPreset>& presets) {
    TBytes info, sdta, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    info.Chunk("ifil", std::string("\x02\x00\x01\x00", 4));
    info.Chunk("isng", std::string("EMU8000\0", 8));
    info.Chunk("INAM", std::string("Tiny test font\0", 16));

    TBytes smpl;
    for (int i = 0; i < Frames; ++i)
        smpl.U16(uint16_t(int16_t(std::lround(20000 * std::sin(2 * std::numbers::pi * i / Period)))));
    for (int i = 0; i < 46; ++i) smpl.U16(0);
    sdta.Chunk("smpl", smpl.Data);

    shdr.Name("Sine 480", 20);
    shdr.U32(0), shdr.U32(Frames), shdr.U32(0), shdr.U32(Frames), shdr.U32(Rate);
    shdr.U8(RootKey), shdr.U8(uint8_t(int8_t(RootCorrection))), shdr.U16(0), shdr.U16(1);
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
        pgen.U16(41), pgen.U16(uint16_t(p));  // instrument
        ++pgenCount, ++pzone;

        inst.Name(t.Name, 20);
        inst.U16(izone);
        for (int half = 0; half < 2; ++half) {
            ibag.U16(igenCount), ibag.U16(0);
            igen.U16(43), igen.U8(half ? 64 : 0), igen.U8(half ? 127 : 63);              // key range
            igen.U16(52), igen.U16(uint16_t(int16_t(half ? t.HighCents : t.LowCents)));  // fine tune
            igen.U16(54), igen.U16(1);                                                   // looped
            igen.U16(53), igen.U16(0);                                                   // the sample, last
            igenCount += 4, ++izone;
        }
    }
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

    TBytes pdta;
    pdta.Chunk("phdr", phdr.Data), pdta.Chunk("pbag", pbag.Data), pdta.Chunk("pmod", pmod.Data);
    pdta.Chunk("pgen", pgen.Data), pdta.Chunk("inst", inst.Data), pdta.Chunk("ibag", ibag.Data);
    pdta.Chunk("imod", imod.Data), pdta.Chunk("igen", igen.Data), pdta.Chunk("shdr", shdr.Data);
    TBytes body, file;
    body.List("INFO", info.Data), body.List("sdta", sdta.Data), body.List("pdta", pdta.Data);
    file.Chunk("RIFF", "sfbk" + body.Data);
    std::ofstream out(path, std::ios::binary);
    out.write(file.Data.data(), std::streamsize(file.Data.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}
