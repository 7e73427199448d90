#include "common/runtime/wake_signal.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/runtime/tests/eventually.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;

// Long enough to tell "returned at once" from "waited"; short enough to keep the suite fast.
constexpr auto kShort = 20ms;

// A wait that must return at once; the tests' patience keeps slow sanitizer runs green.
bool returns_at_once(WakeSignal& signal) {
    return signal.wait_for(testing::kPatience);
}

TEST(WakeSignal, StartsWithoutStoredWakeUp) {
    auto signal = new_wake_signal();
    EXPECT_FALSE(signal->wait_for(kShort));
}

TEST(WakeSignal, StoredWakeUpsFromNotifyCalls) {
    struct Case {
        const char* name;
        void (*fire)(WakeSignal&);
        bool stored;
    };
    const Case cases[] = {
        {"one", [](WakeSignal& s) { s.notify_one(); }, true},
        {"several one store one",
         [](WakeSignal& s) {
             s.notify_one();
             s.notify_one();
             s.notify_one();
         },
         true},
        {"all stores nothing", [](WakeSignal& s) { s.notify_all(); }, false},
        {"all then one (reconnect)",
         [](WakeSignal& s) {
             s.notify_all();
             s.notify_one();
         },
         true},
        {"one then all keeps the stored one",
         [](WakeSignal& s) {
             s.notify_one();
             s.notify_all();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakeSignal signal;
        c.fire(signal);
        if (c.stored) {
            EXPECT_TRUE(returns_at_once(signal));
        }
        // Whatever was stored is used up by the first wait.
        EXPECT_FALSE(signal.wait_for(kShort));
    }
}

TEST(WakeSignal, NotifyOneWakesOldestWaiterOnly) {
    WakeSignal signal;
    auto first = signal.subscribe();
    auto second = signal.subscribe();
    signal.notify_one();
    EXPECT_TRUE(first.woken());
    EXPECT_FALSE(second.woken());
    signal.notify_one();
    EXPECT_TRUE(second.woken());
    // Both wake-ups went to waiters: nothing is stored.
    EXPECT_FALSE(signal.wait_for(kShort));
}

TEST(WakeSignal, NotifyAllWakesCurrentWaitersAndStoresNothing) {
    WakeSignal signal;
    auto first = signal.subscribe();
    auto second = signal.subscribe();
    signal.notify_all();
    EXPECT_TRUE(first.woken());
    EXPECT_TRUE(second.woken());
    auto later = signal.subscribe();
    EXPECT_FALSE(later.woken());
}

TEST(WakeSignal, SubscriptionTakesStoredWakeUpAndRunsCallback) {
    WakeSignal signal;
    signal.notify_one();
    int calls = 0;
    auto subscription = signal.subscribe([&] { ++calls; });
    EXPECT_TRUE(subscription.woken());
    EXPECT_EQ(calls, 1);
    signal.notify_one();  // the subscription is no longer a waiter: this one is stored
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(returns_at_once(signal));
}

TEST(WakeSignal, SubscriptionCallbackRunsOnWake) {
    WakeSignal signal;
    int calls = 0;
    auto subscription = signal.subscribe([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    signal.notify_all();
    EXPECT_EQ(calls, 1);
    signal.notify_all();
    EXPECT_EQ(calls, 1);
}

TEST(WakeSignal, DestroyedSubscriptionIsNoLongerAWaiter) {
    WakeSignal signal;
    { auto gone = signal.subscribe(); }
    signal.notify_one();
    EXPECT_TRUE(returns_at_once(signal));
}

TEST(WakeSignal, NotifyOneWakesBlockedThread) {
    auto signal = new_wake_signal();
    std::atomic<bool> woken = false;
    std::thread waiter([&] { woken = signal->wait(); });
    // Whether the thread waits already or not, one wake-up reaches it.
    signal->notify_one();
    waiter.join();
    EXPECT_TRUE(woken);
}

TEST(WakeSignal, NotifyAllWakesBlockedThreads) {
    auto signal = new_wake_signal();
    std::atomic<int> woken = 0;
    std::vector<std::jthread> waiters;
    for (int i = 0; i < 3; ++i) waiters.emplace_back([&] { woken += signal->wait() ? 1 : 0; });
    // notify_all stores nothing, so repeat until every thread has started waiting.
    while (woken < 3) {
        signal->notify_all();
        std::this_thread::sleep_for(1ms);
    }
    waiters.clear();
    EXPECT_EQ(woken, 3);
}

TEST(WakeSignal, TimedWaitRunsOutWithoutWakeUp) {
    WakeSignal signal;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(signal.wait_for(kShort));
    EXPECT_GE(std::chrono::steady_clock::now() - start, kShort);
    // The timed-out wait left no waiter behind: the next wake-up is stored.
    signal.notify_one();
    EXPECT_TRUE(returns_at_once(signal));
}

TEST(WakeSignal, StopRequestEndsWait) {
    WakeSignal signal;
    std::stop_source stop;
    std::thread stopper([&] { stop.request_stop(); });
    EXPECT_FALSE(signal.wait_for(std::chrono::hours(1), stop.get_token()));
    stopper.join();
    EXPECT_FALSE(signal.wait(stop.get_token()));
}

}  // namespace
}  // namespace zumi
