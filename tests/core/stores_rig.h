#pragma once
// The data stores over a temporary folder, with a finished run to add and a
// disk that hangs under the background writer.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DataStores.h"
#include "FileStream.h"
#include "answered_run.h"

namespace stores_rig {

struct TempFolder {
    std::filesystem::path Path;
    TempFolder() {
        char tmpl[] = "/tmp/sorvenna-core-XXXXXX";
        Path = ::mkdtemp(tmpl);
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
    std::string File(const std::string& name) const { return (Path / name).string(); }
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// A run of the default menu, every question answered.
inline TTestRecord FinishedRun() { return AnsweredRun(*CreateDefaultMenu(), {}, {.Others = 0}); }

// The runs in a records file.
inline int32_t RunsIn(const std::string& path) {
    TRecordManager onDisk;
    onDisk.LoadFromFile(path);
    return onDisk.Count();
}

struct Rig {
    TempFolder dir;
    std::vector<TDataProblem> problems;
    int menuChanges = 0, recordChanges = 0;
    std::unique_ptr<TDataStores> stores;

    TDataStores& Open(TDataStoresOptions o = {}) {
        o.Folder = dir.Path.string();
        stores = std::make_unique<TDataStores>(std::move(o));
        stores->OnProblem = [this](const TDataProblem& p) { problems.push_back(p); };
        stores->SetOnMenusChange([this](void*) { ++menuChanges; });
        stores->SetOnRecordsChange([this](void*) { ++recordChanges; });
        return *stores;
    }
};

// The save step hook of SaveFileAtomically for one scope.
class StepHookScope {
public:
    explicit StepHookScope(TSaveStepHook hook) { SetSaveStepHook(std::move(hook)); }
    ~StepHookScope() { SetSaveStepHook(nullptr); }
    StepHookScope(const StepHookScope&) = delete;
    StepHookScope& operator=(const StepHookScope&) = delete;
};

// A disk that hangs: the first save to reach `step` stops there until
// Release. The steps of the thread that made it are noted, later saves'
// too. Every wait is bounded, so a failing test cannot hang. Destroy it only
// once the saves are done (WaitForSaves): it removes the hook.
class HungDisk {
public:
    static constexpr std::chrono::seconds kCap{10};

    explicit HungDisk(std::string step) : FStep(std::move(step)), FHook([this](const char* s) { Step(s); }) {}
    ~HungDisk() {
        Release();
        std::unique_lock lock(FMutex);
        FChanged.wait_for(lock, kCap, [&] { return !FInside; });
    }
    HungDisk(const HungDisk&) = delete;
    HungDisk& operator=(const HungDisk&) = delete;

    // True once a save hangs (waits for it at most kCap).
    bool WaitUntilHeld() {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, kCap, [&] { return FHeld; });
    }
    void Release() {
        std::lock_guard lock(FMutex);
        FReleased = true;
        FChanged.notify_all();
    }
    // How often the thread of the held save took step.
    int HeldThreadSteps(const std::string& step) {
        std::lock_guard lock(FMutex);
        int n = 0;
        for (const auto& [thread, name] : FSteps) n += FHeld && thread == FHeldThread && name == step;
        return n;
    }

private:
    void Step(const char* step) {
        std::unique_lock lock(FMutex);
        FSteps.emplace_back(std::this_thread::get_id(), step);
        if (FHeld || FReleased || FStep != step) return;
        FHeld = FInside = true;
        FHeldThread = std::this_thread::get_id();
        FChanged.notify_all();
        FChanged.wait_for(lock, std::chrono::minutes(1), [&] { return FReleased; });
        FInside = false;
        FChanged.notify_all();
    }

    const std::string FStep;
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FHeld = false, FInside = false, FReleased = false;
    std::thread::id FHeldThread;
    std::vector<std::pair<std::thread::id, std::string>> FSteps;
    StepHookScope FHook;  // last: removed first, after the destructor's wait
};

}  // namespace stores_rig
