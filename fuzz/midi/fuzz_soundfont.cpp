// A soundfont read from arbitrary bytes is either refused with
// std::runtime_error or served whole: its RIFF size matches, every byte reads,
// and what is served reads again as a soundfont that is already kept to its
// loudest layer (reading it once more changes nothing).
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "SoundFontFile.h"

namespace {

TReadAt Reader(const uint8_t* data, size_t size) {
    return [=](uint64_t offset, void* out, size_t n) {
        if (offset > size || n > size - offset) throw std::runtime_error("past the end");
        if (n) std::memcpy(out, data + offset, n);
    };
}

std::vector<uint8_t> Served(const TLoudestLayerFont& font, const TReadAt& read) {
    std::vector<uint8_t> out(font.Size());
    font.ReadAt(read, 0, out.data(), out.size());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TReadAt read = Reader(data, size);
    std::vector<uint8_t> served;
    try {
        served = Served(TLoudestLayerFont::Read(read, size, "fuzz.sf2"), read);
    } catch (const std::runtime_error&) {
        return 0;
    }
    uint32_t riff = 0;
    for (int i = 0; i < 4; ++i) riff |= uint32_t(served[size_t(4 + i)]) << (8 * i);
    if (riff != served.size() - 8) __builtin_trap();
    const TReadAt again = Reader(served.data(), served.size());
    try {
        if (Served(TLoudestLayerFont::Read(again, served.size(), "fuzz.sf2"), again) != served) __builtin_trap();
    } catch (const std::runtime_error&) {
        __builtin_trap();
    }
    return 0;
}
