#pragma once
// The clean-up after the installer's end. A running program's folder cannot be emptied by the
// program itself, so at every end the installer leaves a detached /bin/sh behind that waits a
// moment and then removes the installer window's engine-data folders and, after an
// uninstallation, the uninstaller and the install folder if it is empty by then.
//
// The script is fixed text; every path reaches it as its own argument, with its exact bytes,
// after "--" wherever a command takes it: no name can change what the script does.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "installer/src/engine.hpp"
#include "shell/app.hpp"

namespace zumi::installer {

inline constexpr std::chrono::seconds cleanup_pause{2};
inline constexpr const char* cleanup_shell = "/bin/sh";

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

// The arguments after cleanup_shell: "-c", the script, its name, the pause in seconds, then
// one argument per target (empty for a target that is absent).
std::vector<std::string> cleanup_arguments(const CleanupTargets& targets,
                                           std::chrono::seconds pause);

// The run-event callback: at the exit event, starts the clean-up and does not wait for it; a
// failure to start it is ignored. Every other event is ignored.
void on_run_event(const Engine& engine, const RunEvent& event,
                  std::chrono::seconds pause = cleanup_pause);

}  // namespace zumi::installer
