/*
 * Provides two blocking helpers: a sleep that a stop request can cut short, and a run of a
 * function on a detached thread with a bounded wait for it to end. The caller and the thread share
 * the Completion on the heap, so its lock and flag live on after whichever side leaves first.
 */
#include "common/runtime/timed_wait.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace zumi {

// Nobody notifies this condition variable and its predicate stays false, so wait_for only sleeps
// until the time runs out or a stop is requested; the check of stop_requested afterwards tells
// those two cases apart.
bool sleep_for(std::chrono::steady_clock::duration duration, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any never_notified;
    std::unique_lock lock(mutex);
    return !never_notified.wait_for(lock, stop, duration, [] { return false; }) &&
           !stop.stop_requested();
}

bool run_within(std::move_only_function<void()> fn, std::chrono::steady_clock::duration bound) {
    struct Completion {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    auto completion = std::make_shared<Completion>();
    try {
        std::thread([fn = std::move(fn), completion]() mutable {
            try {
                fn();
            } catch (...) {
            }
            std::lock_guard lock(completion->mutex);
            completion->done = true;
            completion->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // When no thread can be started, the function counts as not ended in time.
        return false;
    }
    std::unique_lock lock(completion->mutex);
    // Checking done under the lock means a thread that finished before this wait began is still
    // seen as ended.
    return completion->ended.wait_for(lock, bound, [&] { return completion->done; });
}

}  // namespace zumi
