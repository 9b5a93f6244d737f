/*
 * Implements the typed reads and writes of the streams on top of the virtual Read and Write, and
 * the stream held in memory. Numbers travel as their raw bytes; strings as a 32-bit length and
 * then the bytes. Reads end in ReadBuffer, which throws when the data runs out, so callers need
 * not check for short results.
 */
#include "Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Errors.h"
#include "Limits.h"
#include "Texts.h"

static_assert(std::endian::native == std::endian::little, "the data files are little-endian");

void TStream::ReadBufferSlow(void* buffer, size_t count) {
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    // Read may deliver less than asked, so it is called until the count is reached; only 0 means
    // the end.
    while (done < count) {
        size_t n = Read(out + done, count - done);
        if (n == 0) throw EReadError(Tx("Stream", "ストリームの読み込みエラー: データが途中で終わっています"));
        done += n;
    }
}

void TStream::ChargeFailed() const {
    throw ELimitError(
        Fill(Tx("Stream", "範囲エラー: 読み込んだ内容がメモリ上で上限の %1 を超えます"), {BytesText(FAllowanceSet)}));
}

void TStream::WriteInt32(int32_t value) { WriteBuffer(&value, sizeof value); }

void TStream::WriteDouble(double value) { WriteBuffer(&value, sizeof value); }

std::string TStream::ReadBytes(size_t count) {
    // 150000 bytes arrive as chunks of 65536, 65536 and 18928. A false length therefore fails at
    // most one chunk past the real data.
    constexpr size_t kChunk = 64 * 1024;
    std::string bytes;
    while (bytes.size() < count) {
        size_t n = std::min(kChunk, count - bytes.size());
        size_t old = bytes.size();
        bytes.resize(old + n);
        ReadBuffer(bytes.data() + old, n);
    }
    return bytes;
}

std::string TStream::ReadString(int32_t maxBytes) {
    int32_t len = ReadInt32();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge count.
    if (len < 0) throw ERangeError(Tx("Stream", "範囲エラー: 文字列の長さが負です"));
    if (len > maxBytes)
        throw ELimitError(Fill(Tx("Stream", "範囲エラー: 文字列の長さ (%1 バイト) が上限の %2 を超えています"),
                               {std::to_string(len), BytesText(static_cast<uint64_t>(maxBytes))}));
    return ReadBytes(static_cast<size_t>(len));
}

void TStream::WriteString(const std::string& bytes) {
    // Tested before the length is written, so a refused string leaves nothing in the stream.
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        throw ERangeError(Tx("Stream", "範囲エラー: 文字列が長すぎて保存できません"));
    WriteInt32(static_cast<int32_t>(bytes.size()));
    WriteBuffer(bytes.data(), bytes.size());
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
    // FPos never passes the end (SetPosition clamps it), so the subtraction cannot wrap.
    size_t n = std::min(count, FData.size() - FPos);
    if (n) std::memcpy(buffer, FData.data() + FPos, n);
    FPos += n;
    CountRead(n);
    return n;
}

void TMemoryStream::Write(const void* buffer, size_t count) {
    // Writes over existing bytes and grows only past the end: 4 bytes at position 2 of a 5-byte
    // stream make it 6 long.
    if (FPos + count > FData.size()) FData.resize(FPos + count);
    if (count) std::memcpy(FData.data() + FPos, buffer, count);
    FPos += count;
}
