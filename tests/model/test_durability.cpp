// A save survives a power cut only when the new file's data is on the disk
// before the rename makes it the real file, and when the rename is made
// durable by syncing its folder. This executable stands between the saves and
// the C library: it defines fsync, fdatasync, rename and renameat, notes each
// call and passes it on to the real one.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "FileStream.h"
#include "store_support.h"

using namespace store_support;

namespace {
struct Call {
    enum class TKind { Sync, Rename };
    TKind Kind;
    ino_t Ino;    // the file synced, or the file renamed
    off_t Size;   // its size then
    bool Folder;  // a folder was synced
};
std::atomic<bool> gWatching{false};
std::mutex gLock;
std::vector<Call> gCalls;

void Note(Call::TKind kind, const struct stat& st) {
    std::lock_guard lock(gLock);
    gCalls.push_back({kind, st.st_ino, st.st_size, S_ISDIR(st.st_mode)});
}
void NoteSync(int fd) {
    struct stat st {};
    if (gWatching && ::fstat(fd, &st) == 0) Note(Call::TKind::Sync, st);
}
void NoteRename(int dirFd, const char* from) {
    struct stat st {};
    if (gWatching && ::fstatat(dirFd, from, &st, AT_SYMLINK_NOFOLLOW) == 0) Note(Call::TKind::Rename, st);
}
template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    NoteSync(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    NoteSync(fd);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    NoteRename(AT_FDCWD, from);
    return real(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    NoteRename(fromDir, from);
    return real(fromDir, from, toDir, to);
}

TEST(SaveFileAtomically, TheDataIsOnTheDiskBeforeTheRenameAndTheRenameAfterIt) {
    TempDir d;
    const std::string path = d / "records.dat";
    WriteFile(path, {'o', 'l', 'd'});
    // Written in small pieces, as a record is: much of it reaches the file
    // early, the last piece stays in stdio's buffer until the flush.
    const Bytes piece(1001, 0x5A);
    const size_t pieces = 300;
    gCalls.clear();
    gWatching = true;
    SaveFileAtomically(path, [&](TStream& s) {
        for (size_t i = 0; i < pieces; ++i) s.WriteBuffer(piece.data(), piece.size());
    });
    gWatching = false;

    struct stat file {};
    struct stat folder {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    ASSERT_EQ(::stat(d.Path().c_str(), &folder), 0);
    ASSERT_EQ(static_cast<size_t>(file.st_size), pieces * piece.size());
    const auto isRename = [](const Call& c) { return c.Kind == Call::TKind::Rename; };
    const auto isWholeFileSync = [&](const Call& c) {
        return c.Kind == Call::TKind::Sync && c.Ino == file.st_ino && c.Size == file.st_size;
    };
    const auto isFolderSync = [&](const Call& c) {
        return c.Kind == Call::TKind::Sync && c.Folder && c.Ino == folder.st_ino;
    };
    ASSERT_EQ(std::count_if(gCalls.begin(), gCalls.end(), isRename), 1);
    const auto renamed = std::find_if(gCalls.begin(), gCalls.end(), isRename);
    ASSERT_EQ(renamed->Ino, file.st_ino) << "the file renamed is not the one that stays";
    EXPECT_TRUE(std::any_of(gCalls.begin(), renamed, isWholeFileSync))
        << "the whole new file was not synced before the rename";
    EXPECT_TRUE(std::any_of(renamed + 1, gCalls.end(), isFolderSync)) << "the folder was not synced after the rename";
}
