#include "FileStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "Errors.h"

namespace {
std::string SysError() { return std::strerror(errno); }
}  // namespace

TFileStream::TFileStream(const std::string& path, Mode mode) : FPath(path) {
    FFile = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb");
    if (!FFile) {
        if (mode == Mode::Read) throw EReadError("ファイル \"" + path + "\" を開けません: " + SysError());
        throw EWriteError("ファイル \"" + path + "\" を作成できません: " + SysError());
    }
}

TFileStream::~TFileStream() {
    if (FFile) std::fclose(FFile);
}

size_t TFileStream::Read(void* buffer, size_t count) {
    size_t n = std::fread(buffer, 1, count, FFile);
    if (n < count && std::ferror(FFile))
        throw EReadError("ファイル \"" + FPath + "\" の読み込みエラー: " + SysError());
    CountRead(n);
    return n;
}

void TFileStream::Write(const void* buffer, size_t count) {
    if (std::fwrite(buffer, 1, count, FFile) != count)
        throw EWriteError("ファイル \"" + FPath + "\" の書き込みエラー: " + SysError());
}

void TFileStream::Sync() {
    if (std::fflush(FFile) != 0 || fsync(fileno(FFile)) != 0)
        throw EWriteError("ファイル \"" + FPath + "\" の書き込みエラー: " + SysError());
}

void TFileStream::Close() {
    std::FILE* f = FFile;
    FFile = nullptr;
    if (f && std::fclose(f) != 0)
        throw EWriteError("ファイル \"" + FPath + "\" の書き込みエラー: " + SysError());
}

TZCompressionStream::TZCompressionStream(TStream& dest) : FDest(dest) {
    if (deflateInit2(&FZ, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZlibError("圧縮を始められません");
}

TZCompressionStream::~TZCompressionStream() { deflateEnd(&FZ); }

size_t TZCompressionStream::Read(void*, size_t) {
    throw EReadError("圧縮ストリームからは読み込めません");
}

void TZCompressionStream::Pump(int flush) {
    int r;
    do {
        FZ.next_out = FOut;
        FZ.avail_out = sizeof FOut;
        r = deflate(&FZ, flush);
        if (r == Z_STREAM_ERROR) throw EZlibError("圧縮エラー");
        FDest.WriteBuffer(FOut, sizeof FOut - FZ.avail_out);
    } while (FZ.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
}

void TZCompressionStream::Write(const void* buffer, size_t count) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        uInt n = count > (1u << 30) ? (1u << 30) : static_cast<uInt>(count);
        FZ.next_in = const_cast<unsigned char*>(p);
        FZ.avail_in = n;
        Pump(Z_NO_FLUSH);
        p += n;
        count -= n;
    }
}

void TZCompressionStream::Finish() {
    if (FFinished) return;
    FZ.next_in = nullptr;
    FZ.avail_in = 0;
    Pump(Z_FINISH);
    FFinished = true;
}

TZDecompressionStream::TZDecompressionStream(TStream& source) : FSource(source) {
    if (inflateInit2(&FZ, 15) != Z_OK) throw EZlibError("展開を始められません");
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&FZ); }

size_t TZDecompressionStream::Read(void* buffer, size_t count) {
    FZ.next_out = static_cast<unsigned char*>(buffer);
    FZ.avail_out = static_cast<uInt>(count > (1u << 30) ? (1u << 30) : count);
    const uInt asked = FZ.avail_out;
    while (FZ.avail_out > 0 && !FEnd) {
        if (FZ.avail_in == 0) {
            size_t n = FSource.Read(FIn, sizeof FIn);
            if (n == 0) throw EReadError("圧縮データが途中で終わっています");
            FZ.next_in = FIn;
            FZ.avail_in = static_cast<uInt>(n);
        }
        int r = inflate(&FZ, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            FEnd = true;
        } else if (r != Z_OK && r != Z_BUF_ERROR) {
            throw EZlibError(std::string("圧縮データが壊れています (") + (FZ.msg ? FZ.msg : "zlib") + ")");
        }
    }
    size_t n = asked - FZ.avail_out;
    CountRead(n);
    return n;
}

void TZDecompressionStream::Write(const void*, size_t) {
    throw EWriteError("展開ストリームには書き込めません");
}

void SaveFileAtomically(const std::string& path, const std::function<void(TStream&)>& write) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw EWriteError("ファイル \"" + path + "\" を作成できません: " + SysError());
    ::close(fd);
    const std::string temp = pattern;
    try {
        {
            TFileStream file(temp, TFileStream::Mode::Create);
            write(file);
            file.Sync();
            file.Close();
        }
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            throw EWriteError("ファイル \"" + path + "\" を置き換えられません: " + SysError());
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
    // Make the rename itself durable.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
}

void SaveZlibFileAtomically(const std::string& path, const std::function<void(TStream&)>& write) {
    SaveFileAtomically(path, [&](TStream& file) {
        TZCompressionStream z(file);
        write(z);
        z.Finish();
    });
}
