#pragma once
// What the installer's commands work with: the user's folders, the payload, the program's own
// command line and file, and the state that installations and uninstallations share.

#include <atomic>
#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "installer/src/client_payload.hpp"
#include "installer/src/progress.hpp"
#include "platform/installer_folders.hpp"

namespace zumi::installer {

// Shared by every command of one process.
struct EngineState {
    // One installation or uninstallation at a time; a second call waits for the first.
    std::mutex steps;
    // Set by a successful uninstallation and cleared by a successful installation: whether the
    // clean-up at exit removes the uninstaller and the install folder.
    std::atomic<bool> uninstalled{false};
};

using OwnProgram = std::function<std::expected<std::filesystem::path, std::error_code>()>;

// The running program's file, as the system names it.
std::expected<std::filesystem::path, std::error_code> running_program_file();

struct Engine {
    platform::InstallerFolders folders;
    ClientPayload payload;
    std::vector<std::string> arguments;  // the command line, the program's path first
    OwnProgram own_program = running_program_file;
    std::shared_ptr<EngineState> state = std::make_shared<EngineState>();
};

}  // namespace zumi::installer
