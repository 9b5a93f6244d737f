// A save of the records on the window's thread comes after what the
// background writer still holds, so an older image can never land last. To
// see the save wait without waiting on the clock, this executable stands
// between the timed waits on condition variables and the C library: when the
// watched thread begins one, the disk under the writer comes back.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "DataStores.h"
#include "stores_rig.h"

using namespace stores_rig;
using namespace std::chrono_literals;

namespace {
std::atomic<bool> gWatching{false};
std::thread::id gWatched;
std::function<void()> gOnWait;

// Runs onWait once, when this thread next begins a timed wait.
void WhenThisThreadWaits(std::function<void()> onWait) {
    gWatched = std::this_thread::get_id();
    gOnWait = std::move(onWait);
    gWatching = true;
}
void StopWatching() { gWatching = false; }

void NoteWait() {
    if (gWatching && std::this_thread::get_id() == gWatched) {
        gWatching = false;
        gOnWait();
    }
}
template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int pthread_cond_clockwait(pthread_cond_t* cond, pthread_mutex_t* mutex, clockid_t clock,
                                      const struct timespec* until) {
    static const auto real =
        Real<int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*)>("pthread_cond_clockwait");
    NoteWait();
    return real(cond, mutex, clock, until);
}

extern "C" int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* until) {
    static const auto real =
        Real<int (*)(pthread_cond_t*, pthread_mutex_t*, const timespec*)>("pthread_cond_timedwait");
    NoteWait();
    return real(cond, mutex, until);
}

TEST(SaveOrder, TheRecordsAreSavedAfterTheImageTheWriterHolds) {
    {
        bool seen = false;
        WhenThisThreadWaits([&] { seen = true; });
        std::mutex m;
        std::condition_variable cv;
        std::unique_lock lock(m);
        cv.wait_for(lock, 0ms);
        StopWatching();
        ASSERT_TRUE(seen) << "this thread's timed waits are not seen here";
    }
    const struct Case {
        const char* what;
        std::function<void(TDataStores&)> save;
    } cases[] = {
        {"SaveRecords", [](TDataStores& s) { EXPECT_TRUE(s.SaveRecords()); }},
        {"SaveAllForExit", [](TDataStores& s) { s.SaveAllForExit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        HungDisk disk("sync");
        TDataStoresOptions o;
        o.ExitWait = HungDisk::kCap;  // the exit's own limit is not what is seen here
        TDataStores& s = r.Open(std::move(o));
        s.Load();
        s.AddRun(FinishedRun());  // the writer takes it and hangs before its rename
        ASSERT_TRUE(disk.WaitUntilHeld());
        s.Records().AddRecord(FinishedRun(), 40000.0);  // newer than what the writer holds
        WhenThisThreadWaits([&] { disk.Release(); });
        c.save(s);
        StopWatching();
        disk.Release();
        ASSERT_TRUE(s.WaitForSaves(HungDisk::kCap));
        EXPECT_EQ(RunsIn(s.RecordLoc()), 2) << "the writer's older image landed last";
        EXPECT_TRUE(r.problems.empty());
    }
}
