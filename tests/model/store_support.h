#pragma once
// Helpers for the data-file tests: a temporary folder, zlib streams built by
// hand (with flush points, so that damaged files can be cut where wanted),
// and entries with awkward content for both files.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cp932.h"
#include "DateTime.h"
#include "MTmain.h"
#include "Stream.h"
#include "TestRecord.h"
#include "TrainingMenu.h"

namespace store_support {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A fresh folder under $TMPDIR, removed with its content.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "sorvenna-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(FPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return (FPath / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(FPath)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path FPath;
};

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Little-endian building of uncompressed content.
struct Builder {
    Bytes b;
    Builder& I32(int32_t v) { return Raw(&v, 4); }
    Builder& F64(double v) { return Raw(&v, 8); }
    Builder& Add(const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    Builder& Raw(const void* p, size_t n) {
        const auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
        return *this;
    }
};

// How a hand-made zlib stream ends.
enum class Ending {
    Finish,   // a proper end: last block, Adler-32
    Open,     // stops after a full flush: no last block, no Adler-32
    Garbage,  // after a full flush, a block of the invalid type 3
};

// Deflates the parts one after the other (level 6, the files' settings) with
// a full flush after each. cuts[i] is the compressed size after part i, a
// point where the stream can be cut so that parts 0..i inflate in full.
inline Bytes Deflate(const std::vector<Bytes>& parts, Ending ending = Ending::Finish,
                     std::vector<size_t>* cuts = nullptr) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    Bytes out;
    unsigned char buf[16384];
    auto pump = [&](const Bytes* in, int flush) {
        z.next_in = in ? const_cast<uint8_t*>(in->data()) : nullptr;
        z.avail_in = in ? static_cast<uInt>(in->size()) : 0;
        int r;
        do {
            z.next_out = buf;
            z.avail_out = sizeof buf;
            r = deflate(&z, flush);
            out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
    };
    for (const Bytes& p : parts) {
        pump(&p, Z_FULL_FLUSH);
        if (cuts) cuts->push_back(out.size());
    }
    if (ending == Ending::Finish) pump(nullptr, Z_FINISH);
    if (ending == Ending::Garbage) out.insert(out.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    deflateEnd(&z);
    return out;
}

// A zlib stream of head, then unit repeated `times` times, then tail. A bomb
// that inflates to gigabytes is made in a moment and without holding them:
// one deflated piece of about 1 MiB of units, ended by a full flush (so it
// does not refer back), is repeated as it is, and the Adler-32 is combined.
inline Bytes DeflateRepeated(const Bytes& head, const Bytes& unit, uint64_t times, const Bytes& tail = {}) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    std::vector<unsigned char> buf(1 << 16);
    auto pump = [&](const Bytes& in, int flush) {
        Bytes out;
        z.next_in = const_cast<uint8_t*>(in.data());
        z.avail_in = static_cast<uInt>(in.size());
        int r;
        do {
            z.next_out = buf.data();
            z.avail_out = static_cast<uInt>(buf.size());
            r = deflate(&z, flush);
            out.insert(out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
        return out;
    };
    auto adler = [](uLong a, const Bytes& b) { return adler32(a, b.data(), static_cast<uInt>(b.size())); };
    const uint64_t perChunk = std::max<uint64_t>(1, (1 << 20) / std::max<size_t>(1, unit.size()));
    Bytes chunk;
    for (uint64_t i = 0; i < perChunk; ++i) chunk.insert(chunk.end(), unit.begin(), unit.end());
    Bytes out{0x78, 0x9C};
    uLong sum = adler(adler32(0, nullptr, 0), head);
    Bytes h = pump(head, Z_FULL_FLUSH);
    out.insert(out.end(), h.begin(), h.end());
    const Bytes piece = pump(chunk, Z_FULL_FLUSH);
    const uLong chunkSum = adler(adler32(0, nullptr, 0), chunk);
    const uint64_t whole = times / perChunk;
    for (uint64_t i = 0; i < whole; ++i) {
        out.insert(out.end(), piece.begin(), piece.end());
        sum = adler32_combine(sum, chunkSum, static_cast<z_off_t>(chunk.size()));
    }
    Bytes last(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>((times % perChunk) * unit.size()));
    last.insert(last.end(), tail.begin(), tail.end());
    sum = adler(sum, last);
    Bytes end = pump(last, Z_FINISH);
    out.insert(out.end(), end.begin(), end.end());
    deflateEnd(&z);
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(sum >> (8 * k)));
    return out;
}

// zlib's own one-call compression at level 6 (deflateInit: window bits 15,
// memory level 8, default strategy).
inline Bytes Compress2(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(size);
    return out;
}

struct Inflated {
    Bytes raw;
    bool streamEnd = false;  // reached Z_STREAM_END (Adler-32 checked)
    size_t bytesAfter = 0;   // input bytes after the stream's end
};
inline Inflated Inflate(const Bytes& file) {
    Inflated r;
    z_stream z{};
    inflateInit2(&z, 15);
    z.next_in = const_cast<uint8_t*>(file.data());
    z.avail_in = static_cast<uInt>(file.size());
    unsigned char buf[16384];
    int rc;
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        r.raw.insert(r.raw.end(), buf, buf + (sizeof buf - z.avail_out));
    } while (rc == Z_OK);
    r.streamEnd = rc == Z_STREAM_END;
    r.bytesAfter = z.avail_in;
    inflateEnd(&z);
    return r;
}

inline Bytes StreamForm(const TTrainingMenu& m) {
    TMemoryStream s;
    m.SaveToStream(s);
    return s.Bytes();
}
inline Bytes StreamForm(const TTestRecord& r) {
    TMemoryStream s;
    r.SaveToStream(s);
    return s.Bytes();
}

// Menus with the awkward content the files must carry unchanged.
inline std::vector<std::unique_ptr<TTrainingMenu>> TrickyMenus() {
    std::vector<std::unique_ptr<TTrainingMenu>> menus;
    menus.push_back(CreateDefaultMenu());
    {
        auto m = std::make_unique<TTrainingMenu>();  // multi-line title, 0x5C trail bytes (ソ, 表)
        m->SetText(Utf8ToCp932("一行目: ソの表\r\n二行目\n\nＡＢＣ ｱｲｳ"));
        m->SetLen(12);
        m->AddChord({}, Utf8ToCp932("休符"));                                        // empty chord
        m->AddChord({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, Utf8ToCp932("十二音"));  // 12 notes
        m->AddChord({-12, -1, INT32_MIN, INT32_MAX}, "neg");                         // negative notes
        menus.push_back(std::move(m));
    }
    {
        auto m = std::make_unique<TTrainingMenu>();  // case variants: one answer "C", then "Ｃ"
        m->SetLen(3);
        for (const char* n : {"C", "c", "C", "Ｃ", "ｃ"}) m->AddChord({60, 64}, Utf8ToCp932(n));
        m->AddChord({62}, "");  // an empty name
        menus.push_back(std::move(m));
    }
    {
        auto m = std::make_unique<TTrainingMenu>();  // empty text, no chords, odd Len
        m->SetLen(-2);
        menus.push_back(std::move(m));
    }
    {
        auto m = std::make_unique<TTrainingMenu>();  // bytes that are not CP932 stay as they are
        m->SetText(std::string("\x80\xA0\xFD\xFF\x81", 5));
        m->SetLen(0);
        m->AddChord({60}, std::string("\x00\x01", 2));
        menus.push_back(std::move(m));
    }
    return menus;
}

// Runs of the tricky menus that can be asked (Len >= 0, with chords), every
// question answered, plus dates that must survive bit for bit.
struct TrickyRun {
    double date;
    std::unique_ptr<TTestRecord> rec;
};
inline double DoubleFromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
inline uint64_t BitsOf(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return bits;
}
inline std::vector<TrickyRun> TrickyRuns() {
    MtSeed(20130203);
    const double dates[] = {
        EncodeDateTime({2013, 2, 3, 21, 5, 17, 250}),
        0.0,
        -0.0,
        -1.25,                                  // 1899-12-29 06:00
        DoubleFromBits(0x0000000000000001ULL),  // the smallest subnormal
        DoubleFromBits(0x7FF8DEADBEEF0001ULL),  // a NaN with a payload
        1e300,
    };
    std::vector<TrickyRun> runs;
    auto menus = TrickyMenus();
    size_t d = 0;
    for (const auto& m : menus) {
        if (m->Len() < 0 || (m->Len() > 0 && m->NumChords() == 0)) continue;
        for (int k = 0; k < 2; ++k) {
            auto rec = std::make_unique<TTestRecord>();
            rec->SetMenu(*m);
            for (int32_t q = 0; q < rec->NumRecords(); ++q)
                rec->SetAnswers(q, (q + k) % 3 == 0 ? rec->GetCorrectAnswers(q) : MtRandomInt(m->NumAnswers()));
            runs.push_back({dates[d++ % std::size(dates)], std::move(rec)});
        }
    }
    return runs;
}

}  // namespace store_support
