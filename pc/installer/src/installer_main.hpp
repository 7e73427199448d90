#pragma once
// The installer process from its entry to its end.

#include <string>
#include <vector>

#include "installer/src/client_payload.hpp"
#include "shell/asset_table.hpp"

namespace zumi::installer {

struct StartOptions {
    std::vector<std::string> arguments;  // the command line, the program's path first
    bool allow_automation = false;       // lets WebKitWebDriver drive the window (tests)
};

// Builds the application with the command handler, its configuration over the embedded `page`
// (on a thread with an 8 MiB stack), and runs the event loop with the clean-up at exit. Never
// returns; a failed start-up ends the process with exit code 101.
[[noreturn]] void installer_main(AssetTable page, ClientPayload payload, StartOptions options);

}  // namespace zumi::installer
