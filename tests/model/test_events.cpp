// Events with many listeners: who is told, in what order, and what happens
// when listeners come and go while the event is being told.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Notify.h"

TEST(Event, EveryListenerIsToldInTheOrderTheySubscribed) {
    TEvent<int> e;
    std::vector<std::string> heard;
    TSubscription a = e.Subscribe([&](int v) { heard.push_back("a" + std::to_string(v)); });
    TSubscription b = e.Subscribe([&](int v) { heard.push_back("b" + std::to_string(v)); });
    e.Notify(1);
    b.Reset();
    e.Notify(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, ChangesDuringANotification) {
    struct Case {
        const char* what;
        int removeAt;  // listener that unsubscribes the next one while told (-1: none)
        bool addOne;   // the first listener subscribes a new one while told
        std::vector<int> first, second;  // who heard the first and the second notification
    };
    const Case cases[] = {
        {"one removes the next: it is not told, even in the same round", 0, false, {0, 2}, {0, 2}},
        {"the last removes nobody after it", 2, false, {0, 1, 2}, {0, 1, 2}},
        {"one added while told hears only the next", -1, true, {0, 1, 2}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEvent<> e;
        std::vector<int> heard;
        std::vector<TSubscription> subs(3);
        TSubscription added;
        for (int i = 0; i < 3; ++i)
            subs[static_cast<size_t>(i)] = e.Subscribe([&, i] {
                heard.push_back(i);
                if (i == c.removeAt && i + 1 < 3) subs[static_cast<size_t>(i + 1)].Reset();
                if (c.addOne && i == 0 && !added.Active()) added = e.Subscribe([&] { heard.push_back(3); });
            });
        e.Notify();
        EXPECT_EQ(heard, c.first);
        heard.clear();
        e.Notify();
        EXPECT_EQ(heard, c.second);
    }
}

TEST(Event, AListenerMayRemoveItselfWhileTold) {
    TEvent<> e;
    int told = 0;
    TSubscription self;
    self = e.Subscribe([&] {
        ++told;
        self.Reset();
    });
    e.Notify();
    e.Notify();
    EXPECT_EQ(told, 1);
}

TEST(Event, ASubscriptionMayOutliveItsEvent) {
    TSubscription kept;
    {
        auto e = std::make_unique<TEvent<int>>();
        kept = e->Subscribe([](int) {});
    }
    kept.Reset();  // nothing to remove from: must not touch the event
    SUCCEED();
}

TEST(Event, AMovedSubscriptionStaysSubscribedOnce) {
    TEvent<> e;
    int told = 0;
    TSubscription a = e.Subscribe([&] { ++told; });
    TSubscription b = std::move(a);
    a.Reset();  // the moved-from one no longer holds the listener
    e.Notify();
    EXPECT_EQ(told, 1);
    {
        TSubscriptions all;
        all += std::move(b);
    }
    e.Notify();
    EXPECT_EQ(told, 1) << "gone with the set that held it";
}
