#pragma once
// Saves on a thread of their own, so that compressing and writing a long
// history never holds up the window. Jobs are written in the order they were
// handed over, each with SaveFileAtomically (so a kill at any moment leaves
// every file old or new and whole); a job for a file that has a newer job
// waiting behind it is dropped, as the newer one replaces what it would write.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FileIdentity.h"
#include "Stream.h"

class TBackgroundWriter {
public:
    // Writes the whole file (e.g. a TRecordsImage copy's WriteFile). It runs
    // on the writer thread: it must own (or share, unchanging) all it reads.
    using TWrite = std::function<void(TStream&)>;
    // Told of each failed save, on the writer thread, with the path and the
    // error (EWriteError naming the file, or whatever the write threw). It is
    // called with the writer's lock held (so never after the destructor has
    // begun): it must not call the writer; it should only post the news.
    using TFailure = std::function<void(const std::string& path, std::exception_ptr error)>;
    // Asked on the writer thread once the new file is on the disk, just
    // before it replaces the old one, with the identity it will have: false
    // withdraws the save (no failure; the guard says why to whom it needs).
    using TGuard = std::function<bool(const TFileIdentity& written)>;
    // Told on the writer thread whether the save landed. A waiting job
    // replaced by a newer one for the same file hands its TDone on to it:
    // the newer file holds all the older would have. Jobs dropped by the
    // destructor or Abandon are not told.
    using TDone = std::function<void(bool saved)>;

    explicit TBackgroundWriter(TFailure onFailure = {});
    // Drops the jobs not yet begun; a job being written finishes on its own
    // without holding up the caller. Call Wait first to have them written.
    ~TBackgroundWriter();
    TBackgroundWriter(const TBackgroundWriter&) = delete;
    TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

    // Hands a save over; returns at once.
    void Save(const std::string& path, TWrite write, TGuard guard = {}, TDone done = {});
    // Waits until every job handed over has been written (or has failed), at
    // most timeout; true when none is left.
    bool Wait(std::chrono::milliseconds timeout);
    // Jobs handed over and not yet finished (the one being written included).
    size_t Pending() const;
    // Stops taking jobs and abandons those not yet begun, returning their
    // paths and writers in order (for a rescue); the one being written, if
    // any, is withdrawn before it replaces its file (unless it is that far
    // already), so it cannot land over a save made after this.
    std::deque<std::pair<std::string, TWrite>> Abandon();

private:
    struct TJob;
    struct TState;
    static void Run(std::shared_ptr<TState> state);
    std::shared_ptr<TState> FState;
    std::thread FThread;
};
