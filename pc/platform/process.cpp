/*
 * Starts programs with posix_spawn and tracks them until they are reaped. spawn builds the
 * attributes and file actions through SpawnSetup and registers the program as running before
 * spawning. It then hands the pid and the registration to a ChildProcess. The registration is
 * released only after waitpid has seen the end, either in wait or in a thread started by the
 * destructor. start_detached adds arguments, a new session and /dev/null streams, and drops its
 * ChildProcess at once.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/environment/started_programs_environment.hpp"

namespace zumi::platform {

namespace {

// Waits for exactly this pid; any failure other than an interrupted wait gives nothing. A process
// killed by signal 9 gives 128 + 9 = 137.
std::optional<int> wait_for_pid(pid_t pid) {
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended != pid) return std::nullopt;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// Whether the program shares our standard streams and session, or runs on its own.
enum class Detach { no, yes };

// posix_spawn's attribute and file-action objects, destroyed on every path.
struct SpawnSetup {
    // The ready flags record which objects were initialized, so the destructor destroys only
    // those, even when prepare stopped part way.
    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};
    bool attributes_ready = false;
    bool actions_ready = false;

    ~SpawnSetup() {
        if (actions_ready) posix_spawn_file_actions_destroy(&actions);
        if (attributes_ready) posix_spawnattr_destroy(&attributes);
    }

    // Zero or an errno value.
    int prepare(const char* working_folder, Detach detach) {
        if (int rc = posix_spawnattr_init(&attributes)) return rc;
        attributes_ready = true;
        if (int rc = posix_spawn_file_actions_init(&actions)) return rc;
        actions_ready = true;

        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        // The child starts with an empty signal mask and every signal at its default action,
        // whatever this process blocks or handles.
        if (int rc = posix_spawnattr_setsigmask(&attributes, &none)) return rc;
        if (int rc = posix_spawnattr_setsigdefault(&attributes, &all)) return rc;
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (detach == Detach::yes) flags |= POSIX_SPAWN_SETSID;
        if (int rc = posix_spawnattr_setflags(&attributes, flags)) return rc;
        if (int rc = posix_spawn_file_actions_addchdir_np(&actions, working_folder)) return rc;
        if (detach == Detach::yes) {
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
                const int mode = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY;
                if (int rc = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", mode, 0)) {
                    return rc;
                }
            }
        }
        // Closes every descriptor above standard error in the child, so only the three standard
        // streams survive.
        return posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }
};

struct Started {
    pid_t pid;
    RunningProgram registration;
};

std::expected<Started, std::error_code> spawn(const std::filesystem::path& program,
                                              std::span<const std::string> arguments,
                                              const std::filesystem::path& working_folder,
                                              Detach detach) {
    SpawnSetup setup;
    if (int rc = setup.prepare(working_folder.c_str(), detach)) {
        return std::unexpected(std::error_code(rc, std::generic_category()));
    }
    // argv[0] is the program path itself; the casts only satisfy posix_spawn's char* const[]
    // parameter.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Registered before it starts, so no moment passes in which it runs unprotected.
    RunningProgram registration(program);
    std::vector<char*> environment = started_programs_environment();
    pid_t pid = -1;
    // posix_spawn returns its errno value instead of setting errno.
    if (int rc = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                               argv.data(), environment.data())) {
        return std::unexpected(std::error_code(rc, std::generic_category()));
    }
    return Started{pid, std::move(registration)};
}

}  // namespace

// The source is marked waited, so its destructor neither reaps nor releases anything.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_),
      waited_(std::exchange(other.waited_, true)),
      registration_(std::move(other.registration_)) {}

ChildProcess::~ChildProcess() {
    if (waited_) return;
    try {
        // The pid and the registration are moved into the thread, which releases the registration
        // only after the reap, so this object can be destroyed at once.
        std::thread([pid = pid_, registration = std::move(registration_)]() mutable {
            wait_for_pid(pid);
            registration.release();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the process is reaped when the client ends.
    }
}

std::optional<int> ChildProcess::wait() {
    // A second wait, or a wait after a move, returns nothing without calling waitpid.
    if (std::exchange(waited_, true)) return std::nullopt;
    auto status = wait_for_pid(pid_);
    registration_.release();
    return status;
}

std::expected<ChildProcess, std::error_code> start_program(
    const std::filesystem::path& program, const std::filesystem::path& working_folder) {
    auto started = spawn(program, {}, working_folder, Detach::no);
    if (!started) return std::unexpected(started.error());
    return ChildProcess(started->pid, std::move(started->registration));
}

std::expected<void, std::error_code> start_detached(const std::filesystem::path& program,
                                                    std::span<const std::string> arguments,
                                                    const std::filesystem::path& working_folder) {
    auto started = spawn(program, arguments, working_folder, Detach::yes);
    if (!started) return std::unexpected(started.error());
    // Dropped unwaited: its destructor hands the process to a reaping thread.
    const ChildProcess unwaited(started->pid, std::move(started->registration));
    return {};
}

}  // namespace zumi::platform
