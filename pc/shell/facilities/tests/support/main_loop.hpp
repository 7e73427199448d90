#pragma once

#include <chrono>
#include <functional>

#include "common/runtime/tests/eventually.hpp"

namespace zumi::shell::testing {

// Opens the display once per process; fails the test when there is none.
void require_gtk();

// Runs the default main context until `done` holds or `timeout` passes; answers `done()`.
bool run_loop_until(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = zumi::testing::kPatience);

}  // namespace zumi::shell::testing
