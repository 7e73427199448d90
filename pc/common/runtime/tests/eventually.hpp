#pragma once
// Waiting, in tests, for what another thread or process does in its own time.

#include <chrono>
#include <thread>

namespace zumi::testing {

// Whether `condition` holds within `patience`, checked every few milliseconds; the patience is
// used up only when a test fails.
template <class Condition>
bool eventually(Condition condition,
                std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace zumi::testing
