// A soundfont read from arbitrary bytes is either refused with
// std::runtime_error or served whole: its RIFF size matches, every byte
// reads (its recordings decoded, Ogg Vorbis or not), and what is served reads
// again as a soundfont.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "SoundFontFile.h"

namespace {

// A served file this large comes from a made-up rate or length; reading it
// whole would only measure the fuzzer's memory.
constexpr uint64_t kMaxServed = 64u << 20;

TReadAt Reader(const uint8_t* data, size_t size) {
    return [=](uint64_t offset, void* out, size_t n) {
        if (offset > size || n > size - offset) throw std::runtime_error("past the end");
        if (n) std::memcpy(out, data + offset, n);
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TReadAt read = Reader(data, size);
    std::vector<uint8_t> served;
    try {
        const TPlayedFont font = TPlayedFont::Read(read, size, "fuzz.sf2");
        if (font.Size() > kMaxServed) return 0;
        served.resize(font.Size());
        font.ReadAt(read, 0, served.data(), served.size());
    } catch (const std::runtime_error&) {
        return 0;
    }
    uint32_t riff = 0;
    for (int i = 0; i < 4; ++i) riff |= uint32_t(served[size_t(4 + i)]) << (8 * i);
    if (riff != served.size() - 8) __builtin_trap();
    const TReadAt again = Reader(served.data(), served.size());
    try {
        (void)TPlayedFont::Read(again, served.size(), "fuzz.sf2");
    } catch (const std::runtime_error&) {
        __builtin_trap();
    }
    return 0;
}
