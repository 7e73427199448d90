/*
 * Tests `Runtime` and `ElasticPool` with real threads. Long tasks filling both pools must not
 * block new ones. `run_blocking` must report values, exceptions and refusal. A loop watching the
 * stop token must end on shutdown. The pool must queue at its limit, retire idle threads and drop
 * queued tasks on shutdown. Latches and promises hold tasks in place so each state is reached in a
 * fixed order. Most waits are bounded by `kPatience`, so a failure shows as a timeout.
 */
#include "common/runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/runtime/elastic_pool.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "common/runtime/wake_signal.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;

using testing::eventually;
using testing::kPatience;

// Runs its callback when destroyed: tells whether a queued task was dropped.
struct OnDestroy {
    // Runs once, when the holder is destroyed, which lets a test see when the pool destroys a
    // task's captures.
    std::move_only_function<void()> fn;
    ~OnDestroy() {
        if (fn) fn();
    }
};

TEST(Runtime, LongTasksDoNotStarveShortOnes) {
    Runtime runtime;
    std::latch release_long(1);
    std::atomic<int> long_running = 0;
    // Eight tasks stay blocked in each pool, well under the default thread limits, so the later
    // short tasks must get threads of their own.
    for (int i = 0; i < 8; ++i) {
        runtime.spawn([&] {
            ++long_running;
            release_long.wait();
        });
        runtime.spawn_blocking([&] { release_long.wait(); });
    }
    std::promise<void> short_done;
    runtime.spawn([&] { short_done.set_value(); });
    // This can be ready only if a ninth worker thread started beside the eight blocked ones.
    EXPECT_EQ(short_done.get_future().wait_for(kPatience), std::future_status::ready);
    std::promise<int> blocking_done;
    runtime.spawn_blocking([&] { blocking_done.set_value(7); });
    EXPECT_EQ(blocking_done.get_future().get(), 7);
    // Releasing the long tasks lets them end; the runtime's destructor calls `shutdown`, which
    // waits for them.
    release_long.count_down();
}

TEST(Runtime, RunBlockingResults) {
    Runtime runtime;
    EXPECT_EQ(runtime.run_blocking([] { return std::string("digest"); }), "digest");
    EXPECT_TRUE(runtime.run_blocking([] {}).has_value());
    // The exception reaches the promise, and `future.get` rethrows it, which becomes `failed`.
    EXPECT_EQ(runtime.run_blocking([]() -> int { throw std::runtime_error("x"); }),
              std::unexpected(TaskError::failed));
    runtime.shutdown();
    // After shutdown the blocking pool refuses the task. Its promise is destroyed unset, so
    // `future.get` throws `future_error`, which becomes `abandoned`.
    EXPECT_EQ(runtime.run_blocking([] { return 1; }), std::unexpected(TaskError::abandoned));
}

TEST(Runtime, ExceptionInDetachedTaskIsContained) {
    Runtime runtime;
    runtime.spawn([] { throw std::runtime_error("boom"); });
    std::promise<void> next;
    // This task finishing shows that the throwing task did not stop the runtime from running
    // tasks.
    runtime.spawn([&] { next.set_value(); });
    EXPECT_EQ(next.get_future().wait_for(kPatience), std::future_status::ready);
}

TEST(Runtime, ShutdownStopsLoopsAndRefusesTasks) {
    Runtime runtime;
    auto wake = new_wake_signal();
    std::atomic<bool> loop_ended = false;
    std::latch started(1);
    // `wake->wait(stop)` returns once stop is requested, so the loop rechecks its condition and
    // ends.
    runtime.spawn([&, stop = runtime.stop_token()] {
        started.count_down();
        while (!stop.stop_requested()) wake->wait(stop);
        loop_ended = true;
    });
    // Waiting for the loop to start makes `shutdown` meet a running task rather than drop a queued
    // one, which would leave `loop_ended` false.
    started.wait();
    runtime.shutdown();
    // `shutdown` returns only after running tasks end, so the flag is already set here.
    EXPECT_TRUE(loop_ended);
    EXPECT_FALSE(runtime.spawn([] {}));
    EXPECT_FALSE(runtime.spawn_blocking([] {}));
}

TEST(ElasticPool, QueuesBeyondMaxThreads) {
    ElasticPool pool({.max_threads = 1, .idle_lifetime = 10s});
    std::latch release(1);
    std::promise<void> second_ran;
    pool.submit([&] { release.wait(); });
    pool.submit([&] { second_ran.set_value(); });
    auto second = second_ran.get_future();
    // With the single thread blocked, the second task sits in the queue; a 20 ms wait shows it has
    // not run.
    EXPECT_EQ(second.wait_for(20ms), std::future_status::timeout);
    EXPECT_EQ(pool.thread_count(), 1u);
    release.count_down();
    EXPECT_EQ(second.wait_for(kPatience), std::future_status::ready);
}

TEST(ElasticPool, IdleThreadsRetire) {
    ElasticPool pool({.max_threads = 4, .idle_lifetime = 10ms});
    std::latch ran(2);
    std::latch release(1);
    for (int i = 0; i < 2; ++i) {
        pool.submit([&] {
            ran.count_down();
            release.wait();
        });
    }
    ran.wait();
    // `ran` reaches zero only while both tasks run at once, so two threads exist.
    EXPECT_EQ(pool.thread_count(), 2u);
    release.count_down();
    // Each thread ends after 10 ms of idleness once its task is released.
    EXPECT_TRUE(eventually([&] { return pool.thread_count() == 0; }));
    std::promise<void> after;
    // A new thread is started after all the old ones have retired.
    pool.submit([&] { after.set_value(); });
    EXPECT_EQ(after.get_future().wait_for(kPatience), std::future_status::ready);
}

TEST(ElasticPool, ShutdownDropsQueuedTasksAndWaitsForRunningOnes) {
    ElasticPool pool({.max_threads = 1, .idle_lifetime = 10s});
    std::latch started(1);
    std::latch release(1);
    std::atomic<bool> running_ended = false;
    std::atomic<bool> queued_ran = false;
    std::latch queued_dropped(1);
    pool.submit([&] {
        started.count_down();
        release.wait();
        running_ended = true;
    });
    started.wait();
    // The guard is destroyed along with the task object, so `queued_dropped` opens only when the
    // pool destroys the queued task.
    pool.submit([&, guard = std::make_shared<OnDestroy>([&] { queued_dropped.count_down(); })] {
        queued_ran = true;
    });
    // `shutdown` blocks until the running task ends, so it runs on another thread. The main thread
    // releases the running task only after seeing the queued task dropped, which shows the drop
    // happens before the wait.
    std::thread stopper([&] { pool.shutdown(); });
    queued_dropped.wait();
    release.count_down();
    stopper.join();
    EXPECT_TRUE(running_ended);
    EXPECT_FALSE(queued_ran);
    EXPECT_FALSE(pool.submit([] {}));
}

}  // namespace
}  // namespace zumi
