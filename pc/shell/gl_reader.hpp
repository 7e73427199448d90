#pragma once
// A display's GL renderer read in a short-lived child process, which gives its answer through a
// pipe and ends: a driver that crashes or hangs while its display opens thus costs the program at
// most the reading's time limit, never its life. The child is a copy of the program (fork) made at
// its very start, or the program started afresh: a copy of a program with threads could deadlock
// in a lock that another thread held.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "common/files/unique_fd.hpp"
#include "shell/toolkit_display.hpp"

namespace zumi {

// How long the reading may take, from its start.
inline constexpr std::chrono::seconds gl_reading_time_limit{3};
// A longer answer is no renderer's name: it counts as none.
inline constexpr std::size_t gl_answer_limit = 4096;

class GlReader {
  public:
    using Clock = std::chrono::steady_clock;
    // Ends a child that has not answered by the deadline (SIGKILL).
    using EndChild = void (*)(pid_t);

    // Starts reading `display`'s renderer (gl_renderer_name), to be answered by `deadline`, at the
    // program's very start: from the executable's pre-initialisers, which run before the shared
    // libraries' initialisers (the engine's start a thread). The reader is a copy of the program
    // that goes on with the program's start and answers before the program's own static objects
    // are made; none is given in the copy. When the program has threads already, the program is
    // started afresh instead.
    static std::optional<GlReader> start_at_program_start(const ToolkitDisplay& display,
                                                          Clock::time_point deadline);

    // Starts reading `display`'s renderer in the program started afresh.
    static GlReader start_afresh(const ToolkitDisplay& display, Clock::time_point deadline);

    // Runs `child` in a copy of this program, which must have a single thread, with its standard
    // output a pipe to the reader, its input /dev/null, its errors ours and no other descriptor.
    // What `child` writes, ended by a line end, is the answer; it must end the copy with _exit.
    static GlReader fork_child(const std::function<void()>& child, Clock::time_point deadline,
                               EndChild end = end_child);

    GlReader(GlReader&& other) noexcept;
    GlReader& operator=(GlReader&&) = delete;
    // A child still running is ended, and reaped off the caller's path.
    ~GlReader();

    // The answer, waiting for the child's end until the deadline at most: empty when the child
    // could not start, crashed, ended with another status than 0, answered more than
    // gl_answer_limit bytes or had not ended by then. A child that has not ended is then ended and
    // reaped later, on a thread of its own.
    std::string answer();

  private:
    GlReader(pid_t pid, int output, int ended, Clock::time_point deadline, EndChild end);
    // fork: the reader in the program, none in the copy, whose signals, descriptors and alarm are
    // then set as fork_child says.
    static std::optional<GlReader> fork_copy(Clock::time_point deadline, EndChild end);
    static void end_child(pid_t pid);
    void collect(std::string& output);
    bool await_end(int& status) const;
    void end_and_reap();

    pid_t pid_ = -1;
    UniqueFd output_;  // the read end of the child's standard output
    UniqueFd ended_;   // the child's pidfd: readable once it has ended
    Clock::time_point deadline_;
    EndChild end_;
    std::optional<std::string> answer_;
};

}  // namespace zumi
