#include "BackgroundWriter.h"

#include <algorithm>

#include "FileStream.h"

struct TBackgroundWriter::TState {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<std::pair<std::string, TWrite>> Jobs;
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
        auto [path, write] = std::move(state->Jobs.front());
        state->Jobs.pop_front();
        state->Busy = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            // Abandoned while it was being written (a hung disk at exit): the
            // exit has saved a newer image since, which this must not replace.
            SaveFileAtomically(path, write, [&state] {
                std::lock_guard withdrawn(state->Mutex);
                return !state->Withdrawn;
            });
        } catch (const ESaveWithdrawn&) {
        } catch (...) {
            error = std::current_exception();
        }
        write = nullptr;  // what it held goes now, not with the next job
        lock.lock();
        if (error && state->OnFailure) state->OnFailure(path, error);
        state->Busy = false;
        state->Changed.notify_all();
    }
}

void TBackgroundWriter::Save(const std::string& path, TWrite write) {
    std::lock_guard lock(FState->Mutex);
    if (FState->Stop) return;
    // A waiting job for the same file would only be written over.
    auto& jobs = FState->Jobs;
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const auto& job) { return job.first == path; }),
               jobs.end());
    jobs.emplace_back(path, std::move(write));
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
    left.swap(FState->Jobs);
    FState->Changed.notify_all();
    return left;
}
