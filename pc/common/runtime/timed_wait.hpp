#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

namespace zumi {

// Sleeps for `duration` unless a stop is requested first. True when the whole time passed.
bool sleep_for(std::chrono::steady_clock::duration duration, std::stop_token stop);

// Runs `fn` on a thread of its own and waits at most `bound` for it to end. True when it ended in
// time; otherwise the caller moves on and `fn` finishes (or not) on its own, so it must own
// everything it uses. An exception from `fn` counts as ended.
bool run_within(std::move_only_function<void()> fn, std::chrono::steady_clock::duration bound);

}  // namespace zumi
