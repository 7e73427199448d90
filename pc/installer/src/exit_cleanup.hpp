#pragma once
// The clean-up after the installer's end. A running program's folder cannot be emptied by the
// program itself, so at every end the installer leaves a detached /bin/sh behind that waits
// until the installer and its engine's processes have ended (they write into the engine-data
// folders until then), waits a moment more, and then removes the installer window's engine-data
// folders and, after an uninstallation, the uninstaller and the install folder if it is empty
// by then.
//
// The script is fixed text; every path reaches it as its own argument, with its exact bytes,
// after "--" wherever a command takes it: no name can change what the script does.

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "installer/src/engine.hpp"
#include "shell/app.hpp"

namespace zumi::installer {

inline constexpr std::chrono::seconds cleanup_pause{2};
inline constexpr const char* cleanup_shell = "/bin/sh";
// The command names of the engine's processes (WebKitWebProcess, WebKitNetworkProcess), as the
// system shows them.
inline constexpr std::string_view engine_process_prefix = "WebKit";

struct CleanupTargets {
    // Removed with everything in them; then their parent folder, if that is empty.
    std::vector<std::filesystem::path> engine_folders;
    // After an uninstallation: the uninstaller's file, then the install folder if empty.
    std::optional<std::filesystem::path> uninstaller;
    std::optional<std::filesystem::path> install_dir;
};

// What the clean-up removes now: the shell's engine folders for the installer's identifier
// and, when `state.uninstalled` is set, the uninstaller in the install folder and that folder.
CleanupTargets cleanup_targets(const Engine& engine);

// The arguments after cleanup_shell: "-c", the script, its name, the pause in seconds, one
// argument per target (empty for a target that is absent), then the processes whose end the
// clean-up waits for before its pause.
std::vector<std::string> cleanup_arguments(const CleanupTargets& targets,
                                           std::chrono::seconds pause,
                                           std::span<const pid_t> processes = {});

// This process's children that are the engine's processes.
std::vector<pid_t> engine_processes();

// The run-event callback: at the exit event, starts the clean-up, which waits for this process
// and its engine's processes to end; does not wait for it. A failure to start it is ignored.
// Every other event is ignored.
void on_run_event(const Engine& engine, const RunEvent& event,
                  std::chrono::seconds pause = cleanup_pause);

}  // namespace zumi::installer
