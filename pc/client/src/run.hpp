#pragma once
// The client process from its entry to its end.

#include "shell/asset_table.hpp"

namespace zumi {

struct RunOptions {
    // Lets WebKitWebDriver drive the window (end-to-end tests); off for users.
    bool allow_automation = false;
};

// Builds the shared HTTP client, the application with its facilities, managed states and hooks,
// its configuration over the embedded page `assets` (on a thread with an 8 MiB stack), then runs
// the event loop until the application exits. Never returns.
[[noreturn]] void run(AssetTable assets, RunOptions options);

}  // namespace zumi
