#pragma once
// Streams over files and over zlib, and the atomic replacement of a file.
#include <cstdio>
#include <functional>
#include <string>
#include <zlib.h>

#include "Stream.h"

class TFileStream : public TStream {
public:
    enum class Mode { Read, Create };
    // Throws EReadError (Read) or EWriteError (Create) naming the file when it cannot be opened.
    TFileStream(const std::string& path, Mode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    // Flushes to the disk (fflush + fsync); throws EWriteError.
    void Sync();
    // Closes now; throws EWriteError when the last data cannot be written.
    void Close();

private:
    std::string FPath;
    std::FILE* FFile = nullptr;
};

// Deflate with zlib's defaults: level 6, window bits 15, memory level 8,
// default strategy (header 78 9C).
class TZCompressionStream : public TStream {
public:
    explicit TZCompressionStream(TStream& dest);
    ~TZCompressionStream() override;
    size_t Read(void*, size_t) override;
    void Write(const void* buffer, size_t count) override;
    // Writes the remaining deflate data and the Adler-32.
    void Finish();

private:
    void Pump(int flush);
    TStream& FDest;
    z_stream FZ{};
    bool FFinished = false;
    unsigned char FOut[64 * 1024];
};

// Inflate of one zlib stream (header expected). Reads no further than asked;
// damaged data throws EZlibError.
class TZDecompressionStream : public TStream {
public:
    explicit TZDecompressionStream(TStream& source);
    ~TZDecompressionStream() override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void*, size_t) override;

private:
    TStream& FSource;
    z_stream FZ{};
    bool FEnd = false;
    unsigned char FIn[64 * 1024];
};

// Writes a file through `write` into a temporary file in the same folder,
// syncs it and renames it over `path`. On any error the old file stays whole,
// the temporary is removed and the error is rethrown.
void SaveFileAtomically(const std::string& path, const std::function<void(TStream&)>& write);
// The same with the content deflated as one zlib stream.
void SaveZlibFileAtomically(const std::string& path, const std::function<void(TStream&)>& write);
