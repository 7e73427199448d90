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

// How a reading's child is followed: stand-ins in tests, none for the system's own.
struct GlChildWatch {
    // Gives a pidfd of the child, or -1 (a kernel before 5.3, a seccomp profile that refuses it).
    int (*open_pidfd)(pid_t) = nullptr;
    // Ends a child that has not answered by the deadline (SIGKILL): through its pidfd when it has
    // one, by its pid otherwise.
    void (*end)(pid_t, int pidfd) = nullptr;
};

class GlReader {
  public:
    using Clock = std::chrono::steady_clock;
    using Watch = GlChildWatch;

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
                               Watch watch = {});

    // Whether this process is a reader: the copy made at the program's start, or the program
    // started afresh to read. A reader starts no reading of its own.
    static bool reads_here();

    GlReader(GlReader&& other) noexcept;
    GlReader& operator=(GlReader&&) = delete;
    // A child still running is ended, and reaped off the caller's path.
    ~GlReader();

    // The answer: empty when the child could not start, crashed, ended with another status than
    // 0, answered more than gl_answer_limit bytes or had not ended by the deadline. The deadline
    // bounds the waiting only: an answer given in time is taken when asked for later. A child that
    // has not ended is then ended and reaped later, on a thread of its own. A child the system
    // reaped itself (the program ignores SIGCHLD) leaves no status: its line alone counts.
    std::string answer();

  private:
    // How the child ended, as far as can be told.
    enum class End { not_yet, well, badly };

    GlReader(pid_t pid, int output, Clock::time_point deadline, Watch watch);
    // fork: the reader in the program, none in the copy, whose signals, descriptors and alarm are
    // then set as fork_child says.
    static std::optional<GlReader> fork_copy(Clock::time_point deadline, Watch watch);
    static int open_pidfd(pid_t pid);
    static void end_child(pid_t pid, int pidfd);
    void collect(std::string& output);
    End await_end();
    void end_and_reap();

    pid_t pid_ = -1;
    UniqueFd output_;  // the read end of the child's standard output
    UniqueFd ended_;   // the child's pidfd, readable once it has ended; none without
    Clock::time_point deadline_;
    void (*end_)(pid_t, int);
    std::optional<std::string> answer_;
};

}  // namespace zumi
