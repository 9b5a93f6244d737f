/*
 * Takes a file's identity from one stat call, by path or open descriptor, giving a default
 * identity when the call fails.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

namespace {
TFileIdentity FromStat(const struct stat& st) {
    TFileIdentity id;
    id.Exists = true;
    id.Device = static_cast<uint64_t>(st.st_dev);
    id.Inode = static_cast<uint64_t>(st.st_ino);
    id.Size = static_cast<int64_t>(st.st_size);
    // 2 s and 5 ns give 2'000'000'005, computed in 64 bits.
    id.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return id;
}
}  // namespace

TFileIdentity FileIdentityOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return FromStat(st);
}

TFileIdentity FileIdentityOfFd(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return {};
    return FromStat(st);
}
