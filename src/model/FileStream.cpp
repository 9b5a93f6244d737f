/*
 * Reads and writes files through stdio, deflates and inflates zlib data through 64 KiB buffers,
 * and replaces a file by renaming a finished temporary over it. A compressed save runs from the
 * caller's write function through TZCompressionStream into a TFileStream on that temporary; Finish
 * must come before the sync, since it produces the tail of the zlib stream. The temporary's name
 * carries the process number, which the cleanup later parses to spare running saves. Decompression
 * lends its output buffer as the read window.
 */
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
#include "Limits.h"
#include "Texts.h"

namespace {
constexpr size_t kBufferSize = 64 * 1024;

std::string SysError() { return std::strerror(errno); }
}  // namespace

TFileStream::TFileStream(const std::string& path, Mode mode) : FPath(path) {
    FFile = std::fopen(path.c_str(), mode == Mode::Read ? "rbe" : "wbe");
    if (!FFile) {
        if (mode == Mode::Read)
            throw EReadError(Fill(Tx("FileStream", "ファイル \"%1\" を開けません: %2"), {path, SysError()}));
        throw EWriteError(Fill(Tx("FileStream", "ファイル \"%1\" を作成できません: %2"), {path, SysError()}));
    }
}

TFileStream::TFileStream(int fd, const std::string& path) : FPath(path) {
    FFile = ::fdopen(fd, "wb");
    if (!FFile) {
        // The reason is taken before close, which may change errno. The descriptor must be closed
        // here, because a constructor that throws never gets its destructor run.
        const std::string reason = SysError();
        ::close(fd);
        throw EWriteError(Fill(Tx("FileStream", "ファイル \"%1\" を作成できません: %2"), {path, reason}));
    }
}

TFileStream::~TFileStream() {
    // A failure is not reported here, so a writer that must know its last data arrived calls Close
    // first.
    if (FFile) std::fclose(FFile);
}

size_t TFileStream::Read(void* buffer, size_t count) {
    size_t n = std::fread(buffer, 1, count, FFile);
    if (n < count && std::ferror(FFile))
        throw EReadError(Fill(Tx("FileStream", "ファイル \"%1\" の読み込みエラー: %2"), {FPath, SysError()}));
    CountRead(n);
    return n;
}

void TFileStream::Write(const void* buffer, size_t count) {
    if (count && std::fwrite(buffer, 1, count, FFile) != count)
        throw EWriteError(Fill(Tx("FileStream", "ファイル \"%1\" の書き込みエラー: %2"), {FPath, SysError()}));
}

void TFileStream::Sync() {
    // fflush hands stdio's buffer to the kernel and fsync puts it on the disk; in the other order
    // the buffered tail would miss the sync.
    if (std::fflush(FFile) != 0 || fsync(fileno(FFile)) != 0)
        throw EWriteError(Fill(Tx("FileStream", "ファイル \"%1\" の書き込みエラー: %2"), {FPath, SysError()}));
}

void TFileStream::Close() {
    std::FILE* f = FFile;
    // Cleared before fclose, which gives up the FILE even when it fails, so neither a second Close
    // nor the destructor closes it again.
    FFile = nullptr;
    if (f && std::fclose(f) != 0)
        throw EWriteError(Fill(Tx("FileStream", "ファイル \"%1\" の書き込みエラー: %2"), {FPath, SysError()}));
}

TZCompressionStream::TZCompressionStream(TStream& dest)
    : FDest(dest), FIn(new unsigned char[kBufferSize]), FOut(new unsigned char[kBufferSize]) {
    if (deflateInit2(&FZ, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZlibError(Tx("FileStream", "圧縮を始められません"));
}

TZCompressionStream::~TZCompressionStream() { deflateEnd(&FZ); }

size_t TZCompressionStream::Read(void*, size_t) {
    throw EReadError(Tx("FileStream", "圧縮ストリームからは読み込めません"));
}

// Feeds zlib slices of at most 1 GiB, as avail_in is a 32-bit count, and passes flush only with
// the last: 2.5 GiB goes as 1, 1 and 0.5 GiB. The outer loop runs once even for count 0, so Finish
// works with nothing gathered.
void TZCompressionStream::Deflate(const unsigned char* data, size_t count, int flush) {
    do {
        const uInt n = static_cast<uInt>(std::min<size_t>(count, 1u << 30));
        FZ.next_in = const_cast<unsigned char*>(data);
        FZ.avail_in = n;
        data += n;
        count -= n;
        const int f = count == 0 ? flush : Z_NO_FLUSH;
        int r;
        // A full output buffer may mean that zlib holds more, so it is called again; with Z_FINISH
        // the rounds go on until Z_STREAM_END, when the trailer is out.
        do {
            FZ.next_out = FOut.get();
            FZ.avail_out = kBufferSize;
            r = deflate(&FZ, f);
            if (r == Z_STREAM_ERROR) throw EZlibError(Tx("FileStream", "圧縮エラー"));
            FDest.WriteBuffer(FOut.get(), kBufferSize - FZ.avail_out);
        } while (FZ.avail_out == 0 || (f == Z_FINISH && r != Z_STREAM_END));
    } while (count > 0);
}

void TZCompressionStream::Write(const void* buffer, size_t count) {
    if (FFinished) throw EWriteError(Tx("FileStream", "圧縮ストリームは閉じられています"));
    const auto* p = static_cast<const unsigned char*>(buffer);
    // With 65,000 bytes held, another 1,000 make 66,000, over 65,536, so the 65,000 are deflated
    // first, keeping the byte order, and the 1,000 start the buffer anew.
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
    // Set only after Deflate has succeeded; from then on Write throws and a further Finish does
    // nothing.
    FFinished = true;
}

TZDecompressionStream::TZDecompressionStream(TStream& source)
    : FSource(source), FIn(new unsigned char[kBufferSize]), FOut(new unsigned char[kBufferSize]) {
    if (inflateInit2(&FZ, 15) != Z_OK) throw EZlibError(Tx("FileStream", "展開を始められません"));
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
                if (n == 0) throw EReadError(Tx("FileStream", "圧縮データが途中で終わっています"));
                FZ.next_in = FIn.get();
                FZ.avail_in = static_cast<uInt>(n);
            }
            const uInt before = FZ.avail_in;
            int r = inflate(&FZ, Z_NO_FLUSH);
            // Checked before r is looked at, so a stream that ends just past the limit counts as
            // too long. The bare name Fill would find this method, not the message formatter.
            if (FZ.total_out > FLimit)
                throw ELimitError(
                    ::Fill(Tx("FileStream", "展開後のデータが上限の %1 を超えています"), {BytesText(FLimit)}));
            if (r == Z_STREAM_END) {
                FEnd = true;
            } else if (r == Z_BUF_ERROR && FZ.avail_in == before && FZ.avail_in > 0) {
                // There was room for output and input is left, yet inflate took none of it. With
                // avail_in at 0, Z_BUF_ERROR only asks for more input, and the loop reads it.
                throw EZlibError(
                    ::Fill(Tx("FileStream", "圧縮データが壊れています (%1)"), {"zlib"}));  // no progress: never loop
            } else if (r != Z_OK && r != Z_BUF_ERROR) {
                throw EZlibError(
                    ::Fill(Tx("FileStream", "圧縮データが壊れています (%1)"), {FZ.msg             ? FZ.msg
                                                                               : r == Z_NEED_DICT ? "need dictionary"
                                                                                                  : "zlib"}));
            }
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Bytes inflated before the error are still good and are lent first: with 300 bytes out,
        // this call returns normally and the next one throws. With none, the error is thrown now.
        FWindowEnd = FOut.get() + (kBufferSize - FZ.avail_out);
        if (FWindowEnd == FWindowPos) throw;
        FPending = std::current_exception();
        return;
    }
    FWindowEnd = FOut.get() + (kBufferSize - FZ.avail_out);
}

// Copies out of the window and refills it when empty, so a large count takes several rounds.
// Returns less than count only at the end of the zlib stream.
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

void TZDecompressionStream::Write(const void*, size_t) {
    throw EWriteError(Tx("FileStream", "展開ストリームには書き込めません"));
}

// Passes over window after window without copying. The total is checked before each refill, so
// data over maxBytes is refused without being inflated to its end.
uint64_t TZDecompressionStream::SkipToEnd(uint64_t maxBytes) {
    uint64_t skipped = 0;
    for (;;) {
        const size_t n = static_cast<size_t>(FWindowEnd - FWindowPos);
        skipped += n;
        if (skipped > maxBytes)
            throw ELimitError(::Fill(Tx("FileStream", "最後の項目の後に上限の %1 を超えるデータが続いています"),
                                     {BytesText(maxBytes)}));
        CountRead(n);
        FWindowPos = FWindowEnd;
        if (FEnd) return skipped;
        Fill();
    }
}

uint64_t TZDecompressionStream::SourceBytesAfterEnd() {
    // inflate stops at the end of its stream, so avail_in is what it left unread in FIn. It is
    // cleared because the reads below overwrite that buffer.
    uint64_t n = FZ.avail_in;
    FZ.avail_in = 0;
    while (size_t got = FSource.Read(FIn.get(), kBufferSize)) n += got;
    return n;
}

namespace {
const char* const kTempMark = ".tmp-";

// A new file next to target, created exclusively (so the kernel applies the
// umask) and given the old file's permissions when there is one. Its name,
// ".<name>.tmp-<pid>-<stamp>", tells which process made it, so that
// RemoveStaleTempFiles can leave the files of a running save alone.
int CreateTempBeside(const std::filesystem::path& target, std::string& tempPath) {
    namespace fs = std::filesystem;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = (dir / ("." + target.filename().string() + kTempMark + std::to_string(::getpid()) + "-" +
                           std::to_string(stamp + attempt)))
                       .string();
        // O_EXCL makes open fail on a name already there, even a symbolic link; only then is the
        // next stamp tried, up to 100 names.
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

// Where a save to path really writes: the end of its chain of symbolic links,
// also when that end does not exist yet (a dangling link is written at its
// target, and stays a link).
std::filesystem::path SaveTarget(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path target = path;
    std::error_code ec;
    // The limit of 40 ends a circle of links.
    for (int depth = 0; depth < 40 && fs::is_symlink(target, ec); ++depth) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        // A relative link counts from the folder holding it: /a/b/link to ../c/f gives /a/c/f.
        target = link.is_absolute() ? link : (target.parent_path() / link).lexically_normal();
    }
    return target;
}

TSaveStepHook& StepHook() {
    static TSaveStepHook hook;
    return hook;
}
void Step(const char* name) {
    if (StepHook()) StepHook()(name);
}
}  // namespace

void SetSaveStepHook(TSaveStepHook hook) { StepHook() = std::move(hook); }

void SaveFileAtomically(const std::string& path, const std::function<void(TStream&)>& write,
                        const std::function<bool()>& stillWanted, TFileIdentity* written) {
    namespace fs = std::filesystem;
    const fs::path target = SaveTarget(path);
    std::string temp;
    const int fd = CreateTempBeside(target, temp);
    if (fd < 0) throw EWriteError(Fill(Tx("FileStream", "ファイル \"%1\" を作成できません: %2"), {path, SysError()}));
    try {
        // Messages name the file the user knows, not the temporary.
        TFileStream file(fd, path);
        write(file);
        Step("write");
        // Flushed and on the disk before the rename: otherwise a failing last
        // write or a power loss could leave a short file under the real name.
        file.Sync();
        Step("sync");
        // A rename keeps the inode, size and modification time.
        if (written) *written = FileIdentityOfFd(fd);
        file.Close();
        if (stillWanted && !stillWanted()) throw ESaveWithdrawn("withdrawn: " + path);
        if (std::rename(temp.c_str(), target.c_str()) != 0)
            throw EWriteError(Fill(Tx("FileStream", "ファイル \"%1\" を置き換えられません: %2"), {path, SysError()}));
        Step("rename");
    } catch (const ESaveWithdrawn&) {
        std::remove(temp.c_str());
        Step("withdrawn");
        throw;
    } catch (...) {
        // The stream went out of scope with the try block, so the file is already closed when its
        // name is removed.
        std::remove(temp.c_str());
        throw;
    }
    // Make the rename itself durable.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // The new file is in place by now, so a failing folder sync does not fail the save; the
        // step is just not reported.
        if (::fsync(dirFd) == 0) Step("dirsync");
        ::close(dirFd);
    }
}

std::vector<std::string> RemoveStaleTempFiles(const std::string& folder, std::chrono::seconds minAge) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // ".<name>.tmp-<pid>-<stamp>"
        const size_t mark = name.rfind(kTempMark);
        // .records.dat.tmp-4242-99001 has its mark at 12, process 4242 and stamp 99001. The last
        // mark is used, as the target's own name may contain one; a mark below 2 leaves no name
        // after the dot.
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) continue;
        const std::string rest = name.substr(mark + std::strlen(kTempMark));
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) continue;
        const std::string pid = rest.substr(0, dash), stamp = rest.substr(dash + 1);
        auto digits = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
        if (!digits(pid) || !digits(stamp) || pid.size() > 9) continue;
        std::error_code e2;
        if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
        const auto age = now - fs::last_write_time(it->path(), e2);
        if (e2 || age < minAge) continue;
        // A process of that number still running may be saving into it.
        if (fs::exists("/proc/" + pid, e2)) continue;
        if (fs::remove(it->path(), e2)) removed.push_back(name);
    }
    return removed;
}

void WriteZlibStream(TStream& dest, const std::function<void(TStream&)>& write) {
    TZCompressionStream z(dest);
    write(z);
    // When write throws, this is skipped and dest keeps an incomplete stream, as the destructor
    // only frees zlib's state.
    z.Finish();
}

void SaveZlibFileAtomically(const std::string& path, const std::function<void(TStream&)>& write) {
    SaveFileAtomically(path, [&](TStream& file) { WriteZlibStream(file, write); });
}
