#include "FileStream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Errors.h"

namespace {
constexpr size_t kBufferSize = 64 * 1024;

std::string SysError() { return std::strerror(errno); }
}  // namespace

TFileStream::TFileStream(const std::string& path, Mode mode) : FPath(path) {
    FFile = std::fopen(path.c_str(), mode == Mode::Read ? "rbe" : "wbe");
    if (!FFile) {
        if (mode == Mode::Read) throw EReadError("ファイル \"" + path + "\" を開けません: " + SysError());
        throw EWriteError("ファイル \"" + path + "\" を作成できません: " + SysError());
    }
}

TFileStream::TFileStream(int fd, const std::string& path) : FPath(path) {
    FFile = ::fdopen(fd, "wb");
    if (!FFile) {
        const std::string reason = SysError();
        ::close(fd);
        throw EWriteError("ファイル \"" + path + "\" を作成できません: " + reason);
    }
}

TFileStream::~TFileStream() {
    if (FFile) std::fclose(FFile);
}

size_t TFileStream::Read(void* buffer, size_t count) {
    size_t n = std::fread(buffer, 1, count, FFile);
    if (n < count && std::ferror(FFile)) throw EReadError("ファイル \"" + FPath + "\" の読み込みエラー: " + SysError());
    CountRead(n);
    return n;
}

void TFileStream::Write(const void* buffer, size_t count) {
    if (count && std::fwrite(buffer, 1, count, FFile) != count)
        throw EWriteError("ファイル \"" + FPath + "\" の書き込みエラー: " + SysError());
}

void TFileStream::Sync() {
    if (std::fflush(FFile) != 0 || fsync(fileno(FFile)) != 0)
        throw EWriteError("ファイル \"" + FPath + "\" の書き込みエラー: " + SysError());
}

void TFileStream::Close() {
    std::FILE* f = FFile;
    FFile = nullptr;
    if (f && std::fclose(f) != 0) throw EWriteError("ファイル \"" + FPath + "\" の書き込みエラー: " + SysError());
}

TZCompressionStream::TZCompressionStream(TStream& dest)
    : FDest(dest), FIn(new unsigned char[kBufferSize]), FOut(new unsigned char[kBufferSize]) {
    if (deflateInit2(&FZ, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw EZlibError("圧縮を始められません");
}

TZCompressionStream::~TZCompressionStream() { deflateEnd(&FZ); }

size_t TZCompressionStream::Read(void*, size_t) { throw EReadError("圧縮ストリームからは読み込めません"); }

void TZCompressionStream::Deflate(const unsigned char* data, size_t count, int flush) {
    do {
        const uInt n = static_cast<uInt>(std::min<size_t>(count, 1u << 30));
        FZ.next_in = const_cast<unsigned char*>(data);
        FZ.avail_in = n;
        data += n;
        count -= n;
        const int f = count == 0 ? flush : Z_NO_FLUSH;
        int r;
        do {
            FZ.next_out = FOut.get();
            FZ.avail_out = kBufferSize;
            r = deflate(&FZ, f);
            if (r == Z_STREAM_ERROR) throw EZlibError("圧縮エラー");
            FDest.WriteBuffer(FOut.get(), kBufferSize - FZ.avail_out);
        } while (FZ.avail_out == 0 || (f == Z_FINISH && r != Z_STREAM_END));
    } while (count > 0);
}

void TZCompressionStream::Write(const void* buffer, size_t count) {
    if (FFinished) throw EWriteError("圧縮ストリームは閉じられています");
    const auto* p = static_cast<const unsigned char*>(buffer);
    if (FInLen + count <= kBufferSize) {
        if (count) std::memcpy(FIn.get() + FInLen, p, count);
        FInLen += count;
        return;
    }
    if (FInLen) {
        Deflate(FIn.get(), FInLen, Z_NO_FLUSH);
        FInLen = 0;
    }
    if (count >= kBufferSize) {
        Deflate(p, count, Z_NO_FLUSH);
    } else {
        std::memcpy(FIn.get(), p, count);
        FInLen = count;
    }
}

void TZCompressionStream::Finish() {
    if (FFinished) return;
    Deflate(FIn.get(), FInLen, Z_FINISH);
    FInLen = 0;
    FFinished = true;
}

TZDecompressionStream::TZDecompressionStream(TStream& source)
    : FSource(source), FIn(new unsigned char[kBufferSize]), FOut(new unsigned char[kBufferSize]) {
    if (inflateInit2(&FZ, 15) != Z_OK) throw EZlibError("展開を始められません");
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&FZ); }

// Inflates into the output buffer, once it has been read, until it is full,
// the stream ends or an error comes. An error after some output is kept for
// later. The output becomes the read window.
void TZDecompressionStream::Fill() {
    if (FPending) std::rethrow_exception(FPending);
    FWindowPos = FWindowEnd = FOut.get();
    FZ.next_out = FOut.get();
    FZ.avail_out = kBufferSize;
    try {
        while (FZ.avail_out > 0 && !FEnd) {
            if (FZ.avail_in == 0) {
                size_t n = FSource.Read(FIn.get(), kBufferSize);
                if (n == 0) throw EReadError("圧縮データが途中で終わっています");
                FZ.next_in = FIn.get();
                FZ.avail_in = static_cast<uInt>(n);
            }
            const uInt before = FZ.avail_in;
            int r = inflate(&FZ, Z_NO_FLUSH);
            if (r == Z_STREAM_END) {
                FEnd = true;
            } else if (r == Z_BUF_ERROR && FZ.avail_in == before && FZ.avail_in > 0) {
                throw EZlibError("圧縮データが壊れています (zlib)");  // no progress: never loop
            } else if (r != Z_OK && r != Z_BUF_ERROR) {
                throw EZlibError(std::string("圧縮データが壊れています (") +
                                 (FZ.msg             ? FZ.msg
                                  : r == Z_NEED_DICT ? "need dictionary"
                                                     : "zlib") +
                                 ")");
            }
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        FWindowEnd = FOut.get() + (kBufferSize - FZ.avail_out);
        if (FWindowEnd == FWindowPos) throw;
        FPending = std::current_exception();
        return;
    }
    FWindowEnd = FOut.get() + (kBufferSize - FZ.avail_out);
}

size_t TZDecompressionStream::Read(void* buffer, size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (FWindowPos == FWindowEnd) {
            if (FEnd) break;
            Fill();
            continue;
        }
        const size_t n = std::min(count - done, static_cast<size_t>(FWindowEnd - FWindowPos));
        std::memcpy(out + done, FWindowPos, n);
        FWindowPos += n;
        done += n;
        CountRead(n);  // as it goes, so a failure later in this call knows where it stopped
    }
    return done;
}

void TZDecompressionStream::Write(const void*, size_t) { throw EWriteError("展開ストリームには書き込めません"); }

uint64_t TZDecompressionStream::SkipToEnd() {
    uint64_t skipped = 0;
    for (;;) {
        const size_t n = static_cast<size_t>(FWindowEnd - FWindowPos);
        skipped += n;
        CountRead(n);
        FWindowPos = FWindowEnd;
        if (FEnd) return skipped;
        Fill();
    }
}

uint64_t TZDecompressionStream::SourceBytesAfterEnd() {
    uint64_t n = FZ.avail_in;
    FZ.avail_in = 0;
    while (size_t got = FSource.Read(FIn.get(), kBufferSize)) n += got;
    return n;
}

namespace {
// A new file next to target, created exclusively (so the kernel applies the
// umask) and given the old file's permissions when there is one.
int CreateTempBeside(const std::filesystem::path& target, std::string& tempPath) {
    namespace fs = std::filesystem;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = (dir / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(stamp + attempt)))
                       .string();
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat old {};
            if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    return -1;
}
}  // namespace

void SaveFileAtomically(const std::string& path, const std::function<void(TStream&)>& write) {
    namespace fs = std::filesystem;
    // A data file kept as a symbolic link is replaced where the link points,
    // and the link stays.
    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    std::string temp;
    const int fd = CreateTempBeside(target, temp);
    if (fd < 0) throw EWriteError("ファイル \"" + path + "\" を作成できません: " + SysError());
    try {
        TFileStream file(fd, temp);
        write(file);
        file.Sync();
        file.Close();
        if (std::rename(temp.c_str(), target.c_str()) != 0)
            throw EWriteError("ファイル \"" + path + "\" を置き換えられません: " + SysError());
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
    // Make the rename itself durable.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
}

void WriteZlibStream(TStream& dest, const std::function<void(TStream&)>& write) {
    TZCompressionStream z(dest);
    write(z);
    z.Finish();
}

void SaveZlibFileAtomically(const std::string& path, const std::function<void(TStream&)>& write) {
    SaveFileAtomically(path, [&](TStream& file) { WriteZlibStream(file, write); });
}
