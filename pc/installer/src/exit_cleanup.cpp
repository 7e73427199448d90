#include "installer/src/exit_cleanup.hpp"

#include "installer/src/install_paths.hpp"
#include "installer/src/installer_identity.hpp"
#include "platform/process.hpp"
#include "shell/engine_folders.hpp"

namespace zumi::installer {

namespace {

// $1 the pause in seconds; $2 and $3 engine folders; $4 the uninstaller; $5 the install
// folder. An empty argument names nothing. "${f%/*}" is the parent folder, cut as text.
constexpr const char* cleanup_script = R"(PATH=/usr/bin:/bin
export PATH
sleep "$1"
for folder in "$2" "$3"; do
  if [ -n "$folder" ]; then
    rm -rf -- "$folder"
    rmdir -- "${folder%/*}"
  fi
done
if [ -n "$4" ]; then rm -f -- "$4"; fi
if [ -n "$5" ]; then rmdir -- "$5"; fi
)";

constexpr std::size_t engine_folder_slots = 2;

std::string slot(const std::optional<std::filesystem::path>& path) {
    return path ? path->string() : std::string();
}

}  // namespace

CleanupTargets cleanup_targets(const Engine& engine) {
    CleanupTargets targets;
    const EngineFolders folders = engine_folders(application_identifier);
    // The script runs in the root folder: a relative folder would name another place there.
    for (const std::filesystem::path folder : {folders.data, folders.cache}) {
        if (folder.is_absolute()) targets.engine_folders.push_back(folder);
    }
    if (engine.state->uninstalled.load()) {
        if (auto dir = install_dir(engine.folders)) {
            targets.uninstaller = *dir / uninstaller_file_name;
            targets.install_dir = *dir;
        }
    }
    return targets;
}

std::vector<std::string> cleanup_arguments(const CleanupTargets& targets,
                                           std::chrono::seconds pause) {
    std::vector<std::string> arguments = {"-c", cleanup_script, "zumi-cleanup",
                                          std::to_string(pause.count())};
    for (std::size_t i = 0; i < engine_folder_slots; ++i) {
        arguments.push_back(i < targets.engine_folders.size() ? targets.engine_folders[i].string()
                                                              : std::string());
    }
    arguments.push_back(slot(targets.uninstaller));
    arguments.push_back(slot(targets.install_dir));
    return arguments;
}

void on_run_event(const Engine& engine, const RunEvent& event, std::chrono::seconds pause) {
    if (event.kind != RunEvent::Kind::Exit) return;
    const auto arguments = cleanup_arguments(cleanup_targets(engine), pause);
    // Started from the root folder, so that it keeps no folder of ours in use.
    (void)platform::start_detached(cleanup_shell, arguments, "/");
}

}  // namespace zumi::installer
