#pragma once
// Starting a program and waiting for its end.
//
// The program starts with the given working folder, no arguments beyond its own name, this
// process's environment (without the entry kept from the programs it starts:
// common/environment/started_programs_environment.hpp) and standard streams, and nothing else of
// ours: every other descriptor is closed in it, its signal mask is empty and every signal has its
// default action. It counts as a running program (running_programs.hpp) until its end has been
// seen.

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "platform/running_programs.hpp"

namespace zumi::platform {

class ChildProcess {
  public:
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) = delete;
    // A process nobody waited for is handed to a thread of its own that waits for it, so it
    // never lingers as a zombie nor counts as running after its end.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The process id, also after the wait (it may then name another process).
    pid_t id() const { return pid_; }

    // Waits, without a time-out, for this process to end (never for any other, its own children
    // included). Gives its exit status (128 + the signal number when a signal ended it), or
    // nothing when the wait failed; either way the process is over for us afterwards.
    std::optional<int> wait();

  private:
    friend std::expected<ChildProcess, std::error_code> start_program(const std::filesystem::path&,
                                                                      const std::filesystem::path&);
    friend std::expected<void, std::error_code> start_detached(const std::filesystem::path&,
                                                               std::span<const std::string>,
                                                               const std::filesystem::path&);
    ChildProcess(pid_t pid, RunningProgram registration)
        : pid_(pid), registration_(std::move(registration)) {}

    pid_t pid_;
    bool waited_ = false;  // also true once moved from
    RunningProgram registration_;
};

// Starts `program` (a path, not searched for) with `working_folder` as its working directory.
// Fails, with nothing started, when the system cannot run it: a missing file, a file that is no
// program (no execute permission, an unknown format, a script without an interpreter line), an
// unusable working folder, or no resources left.
std::expected<ChildProcess, std::error_code> start_program(
    const std::filesystem::path& program, const std::filesystem::path& working_folder);

// Starts `program` (a path, not searched for) with `arguments` after its own name, in
// `working_folder`, and leaves it to run on its own: its standard streams read and write
// /dev/null, it leads a new session (no terminal, no signals of our process group), and it keeps
// nothing else of ours, as with start_program. Nobody waits for it: a thread of ours reaps it
// when it ends. Fails, with nothing started, as start_program does.
std::expected<void, std::error_code> start_detached(const std::filesystem::path& program,
                                                    std::span<const std::string> arguments,
                                                    const std::filesystem::path& working_folder);

}  // namespace zumi::platform
