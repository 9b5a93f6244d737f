#include "BackgroundWriter.h"

#include <algorithm>
#include <vector>

#include "FileStream.h"

struct TBackgroundWriter::TJob {
    std::string Path;
    TWrite Write;
    TGuard Guard;
    std::vector<TDone> Done;
};

struct TBackgroundWriter::TState {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TJob> Jobs;
    bool Busy = false;  // a job has been taken and is being written
    bool Stop = false;
    bool Withdrawn = false;  // Abandon: the caller saves instead, the save under way must not land
    TFailure OnFailure;
};

TBackgroundWriter::TBackgroundWriter(TFailure onFailure) : FState(std::make_shared<TState>()) {
    FState->OnFailure = std::move(onFailure);
    FThread = std::thread(Run, FState);
}

TBackgroundWriter::~TBackgroundWriter() {
    bool busy;
    {
        std::lock_guard lock(FState->Mutex);
        FState->Stop = true;
        FState->Jobs.clear();
        FState->OnFailure = nullptr;  // its owner may be going away with us
        busy = FState->Busy;
        FState->Changed.notify_all();
    }
    // A save stuck on a slow disk must not hold up the exit: it finishes on
    // its own (or is cut off with the process, leaving the old file whole).
    if (busy)
        FThread.detach();
    else
        FThread.join();
}

void TBackgroundWriter::Run(std::shared_ptr<TState> state) {
    std::unique_lock lock(state->Mutex);
    for (;;) {
        state->Changed.wait(lock, [&] { return state->Stop || !state->Jobs.empty(); });
        if (state->Jobs.empty()) return;  // stopped
        TJob job = std::move(state->Jobs.front());
        state->Jobs.pop_front();
        state->Busy = true;
        lock.unlock();
        const std::string& path = job.Path;
        std::exception_ptr error;
        bool saved = false;
        try {
            TFileIdentity written;
            // Abandoned while it was being written (a hung disk at exit): the
            // exit has saved a newer image since, which this must not replace.
            SaveFileAtomically(
                path, job.Write,
                [&state, &job, &written] {
                    {
                        std::lock_guard withdrawn(state->Mutex);
                        if (state->Withdrawn) return false;
                    }
                    return !job.Guard || job.Guard(written);
                },
                &written);
            saved = true;
        } catch (const ESaveWithdrawn&) {
        } catch (...) {
            error = std::current_exception();
        }
        job.Write = nullptr;  // what it held goes now, not with the next job
        for (const TDone& done : job.Done) done(saved);
        lock.lock();
        if (error && state->OnFailure) state->OnFailure(path, error);
        state->Busy = false;
        state->Changed.notify_all();
    }
}

void TBackgroundWriter::Save(const std::string& path, TWrite write, TGuard guard, TDone done) {
    std::lock_guard lock(FState->Mutex);
    if (FState->Stop) return;
    // A waiting job for the same file would only be written over.
    TJob job{path, std::move(write), std::move(guard), {}};
    auto& jobs = FState->Jobs;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->Path != path) {
            ++it;
            continue;
        }
        for (TDone& d : it->Done) job.Done.push_back(std::move(d));
        it = jobs.erase(it);
    }
    if (done) job.Done.push_back(std::move(done));
    jobs.push_back(std::move(job));
    FState->Changed.notify_all();
}

bool TBackgroundWriter::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(FState->Mutex);
    return FState->Changed.wait_for(lock, timeout, [&] { return FState->Jobs.empty() && !FState->Busy; });
}

size_t TBackgroundWriter::Pending() const {
    std::lock_guard lock(FState->Mutex);
    return FState->Jobs.size() + (FState->Busy ? 1 : 0);
}

std::deque<std::pair<std::string, TBackgroundWriter::TWrite>> TBackgroundWriter::Abandon() {
    std::lock_guard lock(FState->Mutex);
    FState->Stop = true;
    FState->Withdrawn = true;
    std::deque<std::pair<std::string, TWrite>> left;
    for (TJob& job : FState->Jobs) left.emplace_back(std::move(job.Path), std::move(job.Write));
    FState->Jobs.clear();
    FState->Changed.notify_all();
    return left;
}
