#include "StallProbe.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

using namespace std::chrono;

TStallProbe::TStallProbe(milliseconds least) : FLeast(least), FThread([this] { Run(); }) {}

TStallProbe::~TStallProbe() {
    FStop = true;
    FThread.join();
}

void TStallProbe::Run() {
    // Above the audio threads, so that only a stop of the machine makes it late;
    // without the right to that, an ordinary thread sees busy processors too.
    sched_param p{};
    p.sched_priority = 80;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
    constexpr auto period = milliseconds(2);
    auto due = TClock::now() + period;
    while (!FStop) {
        std::this_thread::sleep_until(due);
        auto now = TClock::now();
        if (now - due >= FLeast) {
            std::lock_guard g(FM);
            FStalls.push_back({due, now});
        }
        due = now - due >= period ? now + period : due + period;
    }
}

milliseconds TStallProbe::LongestWithin(TClock::time_point from, TClock::time_point until) const {
    std::lock_guard g(FM);
    TClock::duration longest{};
    for (auto& s : FStalls)
        if (s.Until >= from && s.From <= until) longest = std::max(longest, s.Until - s.From);
    return duration_cast<milliseconds>(longest);
}

size_t TStallProbe::Count() const {
    std::lock_guard g(FM);
    return FStalls.size();
}
