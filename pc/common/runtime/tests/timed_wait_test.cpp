/*
 * Tests `sleep_for` and `run_within`. A sleep lasts its whole time without a stop request and ends
 * early with one. `run_within` reports work that ends in time, whether it returns or throws, and
 * gives up at its bound while the work goes on.
 */
#include "common/runtime/timed_wait.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>

#include "common/runtime/tests/eventually.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;

TEST(SleepFor, SleepsTheWholeTimeWithoutStop) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(sleep_for(10ms, {}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 10ms);
}

TEST(SleepFor, StopEndsSleepEarly) {
    std::stop_source stop;
    std::thread stopper([&] { stop.request_stop(); });
    // The stop may come before or during the sleep; either way the one-hour sleep returns false.
    EXPECT_FALSE(sleep_for(std::chrono::hours(1), stop.get_token()));
    stopper.join();
}

TEST(RunWithin, ReportsCompletionInTime) {
    struct Case {
        const char* name;
        void (*fn)();
    };
    const Case cases[] = {
        {"returns", [] {}},
        {"throws", [] { throw std::runtime_error("ignored"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(run_within(c.fn, testing::kPatience));
    }
}

TEST(RunWithin, GivesUpAtTheBound) {
    // The latch is shared with the work, so it stays alive even if the abandoned work outlives
    // this test's locals.
    auto release = std::make_shared<std::latch>(1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(run_within([release] { release->wait(); }, 30ms));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 30ms);
    // The upper bound shows `run_within` returned at its bound rather than waiting for the work.
    EXPECT_LT(waited, 5s);
    release->count_down();  // the abandoned work still ends on its own
}

}  // namespace
}  // namespace zumi
