#pragma once
// Which file a path names and in what state: enough to tell that another
// program (a sync engine) replaced or rewrote it since this one last read or
// wrote it. A replacement by rename gives a new inode; a rewrite in place
// changes the size or the modification time.
#include <cstdint>
#include <string>

struct TFileIdentity {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;  // st_mtim in nanoseconds

    bool operator==(const TFileIdentity&) const = default;
};

// The file at path now (symbolic links followed); Exists is false when there
// is none or it cannot be looked at.
TFileIdentity FileIdentityOf(const std::string& path);
// The open file fd.
TFileIdentity FileIdentityOfFd(int fd);
