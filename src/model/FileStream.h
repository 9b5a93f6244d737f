#pragma once
// Streams over files and over zlib, and the atomic replacement of a file.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "FileIdentity.h"
#include "Stream.h"

class TFileStream : public TStream {
public:
    enum class Mode { Read, Create };
    // Throws EReadError (Read) or EWriteError (Create) naming the file when it cannot be opened.
    TFileStream(const std::string& path, Mode mode);
    // Takes over an open descriptor (for writing); path is for messages only.
    TFileStream(int fd, const std::string& path);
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
// default strategy (header 78 9C). Small writes are gathered, so writing a
// record field by field costs no more than one deflate call per 64 KiB.
class TZCompressionStream : public TStream {
public:
    explicit TZCompressionStream(TStream& dest);
    ~TZCompressionStream() override;
    TZCompressionStream(const TZCompressionStream&) = delete;
    TZCompressionStream& operator=(const TZCompressionStream&) = delete;

    size_t Read(void*, size_t) override;
    void Write(const void* buffer, size_t count) override;
    // Writes the remaining deflate data and the Adler-32. Nothing may be written after it.
    void Finish();

private:
    void Deflate(const unsigned char* data, size_t count, int flush);
    TStream& FDest;
    z_stream FZ{};
    bool FFinished = false;
    std::unique_ptr<unsigned char[]> FIn, FOut;
    size_t FInLen = 0;
};

// Inflate of one zlib stream (header expected). Inflates ahead into a buffer,
// but an error met ahead (damaged data, a file that ends early) is raised only
// when a byte beyond the good data is asked for, so a reader that stops early
// never sees what lies behind its last byte. Damaged data throws EZlibError,
// data that ends before the stream does throws EReadError.
class TZDecompressionStream : public TStream {
public:
    explicit TZDecompressionStream(TStream& source);
    ~TZDecompressionStream() override;
    TZDecompressionStream(const TZDecompressionStream&) = delete;
    TZDecompressionStream& operator=(const TZDecompressionStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    void Write(const void*, size_t) override;

    // Inflating more than limit bytes in all throws ELimitError.
    void SetOutputLimit(uint64_t limit) { FLimit = limit; }
    // Reads the uncompressed data through to the end of the zlib stream (its
    // Adler-32 checked) and returns how many bytes were left; throws as Read,
    // and ELimitError when more than maxBytes are left.
    uint64_t SkipToEnd(uint64_t maxBytes = UINT64_MAX);
    // After SkipToEnd: the number of source bytes that follow the zlib stream
    // (reads the source through).
    uint64_t SourceBytesAfterEnd();

private:
    void Fill();
    TStream& FSource;
    z_stream FZ{};
    bool FEnd = false;
    uint64_t FLimit = UINT64_MAX;
    std::exception_ptr FPending;
    std::unique_ptr<unsigned char[]> FIn, FOut;  // the inflated bytes are lent as TStream's window
};

// Writes a file through `write` into a new temporary file in the same folder
// (with the old file's permissions, if there is one), syncs it, renames it
// over `path` and syncs the folder. A symbolic link at path (also a dangling
// one) stays, and the file it points to is written. On any error the old file
// stays whole, the temporary is removed and the error, naming path, is
// rethrown.
// stillWanted, when given, is asked once the new file is on the disk, just
// before it replaces the old one: false withdraws the save (ESaveWithdrawn),
// leaving the file as it was. written, when given, is filled in before
// stillWanted is asked: the identity the file will have under path.
void SaveFileAtomically(const std::string& path, const std::function<void(TStream&)>& write,
                        const std::function<bool()>& stillWanted = {}, TFileIdentity* written = nullptr);
// A save withdrawn by its caller before it replaced the file: no failure.
struct ESaveWithdrawn : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Seen by tests: called after each step of SaveFileAtomically that succeeded,
// in order: "write", "sync", "rename", "dirsync"; "withdrawn" when a save
// was withdrawn before its rename. Set it while no save runs.
using TSaveStepHook = std::function<void(const char* step)>;
void SetSaveStepHook(TSaveStepHook hook);

// Removes from folder the temporary files SaveFileAtomically leaves when its
// process is killed: those of its naming that are older than minAge and whose
// process no longer runs. Returns the names removed; never throws.
std::vector<std::string> RemoveStaleTempFiles(const std::string& folder,
                                              std::chrono::seconds minAge = std::chrono::seconds(60));
// The same with the content deflated as one zlib stream.
void SaveZlibFileAtomically(const std::string& path, const std::function<void(TStream&)>& write);
// Deflates what `write` writes as one zlib stream into dest (not atomic).
void WriteZlibStream(TStream& dest, const std::function<void(TStream&)>& write);
