#pragma once
// Byte streams with exact reads: a read that cannot deliver every byte asked
// for throws EReadError. Integers are little-endian on every stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual void Write(const void* buffer, size_t count) = 0;

    void ReadBuffer(void* buffer, size_t count) {
        // Bytes that a buffered stream has lent are taken without a call.
        if (FWindowPos && static_cast<size_t>(FWindowEnd - FWindowPos) >= count) {
            std::memcpy(buffer, FWindowPos, count);
            FWindowPos += count;
            FBytesRead += count;
            return;
        }
        ReadBufferSlow(buffer, count);
    }
    void WriteBuffer(const void* buffer, size_t count) { Write(buffer, count); }

    int32_t ReadInt32() {
        int32_t v;
        ReadBuffer(&v, sizeof v);
        return v;
    }
    void WriteInt32(int32_t value);
    double ReadDouble() {
        double v;
        ReadBuffer(&v, sizeof v);
        return v;
    }
    void WriteDouble(double value);

    // Reads exactly count bytes. The buffer grows with what actually arrives,
    // so a damaged count cannot make it allocate more than the stream holds.
    std::string ReadBytes(size_t count);
    // A 32-bit length followed by that many bytes; a negative length is a
    // range error, a length above maxBytes an ELimitError (nothing read).
    std::string ReadString(int32_t maxBytes = INT32_MAX);
    void WriteString(const std::string& bytes);

    // Bytes delivered by Read so far (for error positions).
    uint64_t BytesRead() const { return FBytesRead; }

    // The memory that readers of this stream may still spend on what they
    // keep. Readers Charge what they are about to allocate; going beyond the
    // allowance throws ELimitError. Unlimited unless set.
    void SetAllowance(uint64_t bytes) {
        FAllowance = bytes;
        FAllowanceSet = bytes;
    }
    void Charge(uint64_t bytes) {
        if (bytes > FAllowance) ChargeFailed();
        FAllowance -= bytes;
    }

protected:
    void CountRead(size_t n) { FBytesRead += n; }
    // A buffered stream may lend the bytes it holds: ReadBuffer takes them
    // from [FWindowPos, FWindowEnd) inline, counting them as read, and calls
    // Read only when they do not suffice. Read must consume the window first.
    const uint8_t* FWindowPos = nullptr;
    const uint8_t* FWindowEnd = nullptr;

private:
    void ReadBufferSlow(void* buffer, size_t count);
    [[noreturn]] void ChargeFailed() const;
    uint64_t FBytesRead = 0;
    uint64_t FAllowance = UINT64_MAX, FAllowanceSet = UINT64_MAX;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : FData(std::move(bytes)) {}
    TMemoryStream(const uint8_t* data, size_t size) : FData(data, data + size) {}

    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;

    size_t Position() const { return FPos; }
    void SetPosition(size_t pos) { FPos = pos < FData.size() ? pos : FData.size(); }
    size_t Size() const { return FData.size(); }
    const std::vector<uint8_t>& Bytes() const { return FData; }

private:
    std::vector<uint8_t> FData;
    size_t FPos = 0;
};

// Appends what is written to a string the caller keeps (which can keep its
// memory from one entry to the next); reads nothing.
class TAppendStream : public TStream {
public:
    explicit TAppendStream(std::string& bytes) : FBytes(bytes) {}
    size_t Read(void*, size_t) override { return 0; }
    void Write(const void* buffer, size_t count) override { FBytes.append(static_cast<const char*>(buffer), count); }

private:
    std::string& FBytes;
};

// A deep copy made by writing obj in its stream form and reading it back.
template <class T>
std::unique_ptr<T> CloneThroughStream(const T& obj) {
    TMemoryStream s;
    obj.SaveToStream(s);
    s.SetPosition(0);
    auto copy = std::make_unique<T>();
    copy->LoadFromStream(s);
    return copy;
}
