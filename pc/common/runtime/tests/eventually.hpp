#pragma once
// Waiting, in tests, for what another thread or process does in its own time.

#include <chrono>
#include <thread>

namespace zumi::testing {

// The bound on a test's wait for something that must happen: far above the time it takes on a
// busy machine, so that it is used up only when a test fails.
inline constexpr std::chrono::seconds kPatience{60};

// Whether `condition` holds within `patience`, checked every few milliseconds.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace zumi::testing
