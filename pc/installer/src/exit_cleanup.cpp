#include "installer/src/exit_cleanup.hpp"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "installer/src/install_paths.hpp"
#include "installer/src/installer_identity.hpp"
#include "platform/process.hpp"
#include "shell/engine_folders.hpp"

namespace zumi::installer {

namespace {

// $1 the pause in seconds; $2 and $3 engine folders; $4 the uninstaller; $5 the install
// folder; then the processes to outlive. An empty argument names nothing. "${f%/*}" is the
// parent folder, cut as text. A process has ended when its entry is gone or it is a zombie (an
// orphan's end may be collected late); the wait is bounded, in tenths of a second, should an
// identifier have gone to another program meanwhile.
constexpr const char* cleanup_script = R"(PATH=/usr/bin:/bin
export PATH
pause=$1 data=$2 cache=$3 uninstaller=$4 dir=$5
shift 5
running() {
  [ -r "/proc/$1/stat" ] || return 1
  read -r stat < "/proc/$1/stat" || return 1
  case ${stat##*) } in Z*|X*) return 1 ;; esac
}
tenths=0
for process in "$@"; do
  while [ "$tenths" -lt 600 ] && running "$process"; do
    sleep 0.1
    tenths=$((tenths + 1))
  done
done
sleep "$pause"
for folder in "$data" "$cache"; do
  if [ -n "$folder" ]; then
    rm -rf -- "$folder"
    rmdir -- "${folder%/*}"
  fi
done
if [ -n "$uninstaller" ]; then rm -f -- "$uninstaller"; fi
if [ -n "$dir" ]; then rmdir -- "$dir"; fi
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
                                           std::chrono::seconds pause,
                                           std::span<const pid_t> processes) {
    std::vector<std::string> arguments = {"-c", cleanup_script, "zumi-cleanup",
                                          std::to_string(pause.count())};
    for (std::size_t i = 0; i < engine_folder_slots; ++i) {
        arguments.push_back(i < targets.engine_folders.size() ? targets.engine_folders[i].string()
                                                              : std::string());
    }
    arguments.push_back(slot(targets.uninstaller));
    arguments.push_back(slot(targets.install_dir));
    for (const pid_t process : processes) arguments.push_back(std::to_string(process));
    return arguments;
}

std::vector<pid_t> engine_processes() {
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (command) state parent ...": the command may hold spaces and parentheses.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (!(rest >> state >> parent) || parent != self) continue;
        if (line.compare(open + 1, engine_process_prefix.size(), engine_process_prefix) != 0) continue;
        found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

void on_run_event(const Engine& engine, const RunEvent& event, std::chrono::seconds pause) {
    if (event.kind != RunEvent::Kind::Exit) return;
    std::vector<pid_t> processes = engine_processes();
    processes.push_back(::getpid());
    const auto arguments = cleanup_arguments(cleanup_targets(engine), pause, processes);
    // Started from the root folder, so that it keeps no folder of ours in use.
    (void)platform::start_detached(cleanup_shell, arguments, "/");
}

}  // namespace zumi::installer
