#include "shell/gl_reader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace zumi {

namespace {

using Clock = GlReader::Clock;

// Set in the environment of a program started afresh as the reader: the platform it reads.
constexpr std::string_view reader_variable = "ZUMI_READ_GL_RENDERER";

std::string_view platform_word(GlPlatform platform) {
    return platform == GlPlatform::wayland ? "wayland" : "x11";
}

// The variable through which EGL finds the platform's display when given no display of ours.
std::string display_variable(GlPlatform platform) {
    return platform == GlPlatform::wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
}

// Writes the renderer's name and a line end to standard output, and ends the process. Nothing is
// closed: the display goes with the process, and the answer is already given.
[[noreturn]] void answer_and_end(GlPlatform platform) {
    const std::string answer = gl_renderer_name(platform) + "\n";
    for (std::size_t written = 0; written < answer.size();) {
        const ssize_t n = write(STDOUT_FILENO, answer.data() + written, answer.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);
        written += static_cast<std::size_t>(n);
    }
    _exit(0);
}

// Set in the copy made at the program's start: the platform it reads. Constant-initialised, so
// that no initialiser of the program's sets it again.
constinit std::optional<GlPlatform> copy_reads;

// A program started afresh as the reader, or a copy made at its start, answers before main and
// before the program's own static objects are made. The alarm ends it at the time limit even when
// the program that asked has ended.
__attribute__((constructor(101))) void answer_as_reader() {
    if (copy_reads) answer_and_end(*copy_reads);
    const char* asked = std::getenv(std::string(reader_variable).c_str());
    if (!asked) return;
    alarm(static_cast<unsigned>(gl_reading_time_limit.count()));
    answer_and_end(asked == platform_word(GlPlatform::wayland) ? GlPlatform::wayland
                                                               : GlPlatform::x11);
}

// Whole seconds left until `deadline`, at least one.
unsigned seconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<unsigned>(left) : 1;
}

// Our environment, with the display named and the reading asked for.
std::vector<std::string> reader_environment(const ToolkitDisplay& display) {
    const std::string shown = display_variable(display.platform) + "=";
    const std::string asked = std::string(reader_variable) + "=";
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with(shown) && !variable.starts_with(asked))
            out.emplace_back(variable);
    }
    out.push_back(shown + display.name);
    out.push_back(asked + std::string(platform_word(display.platform)));
    return out;
}

// The program started afresh as the reader, with the descriptors, signal mask and signal actions
// that a copy gets in fork_child. Its pid, or -1.
pid_t spawn_reader(const ToolkitDisplay& display, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    std::vector<std::string> environment = reader_environment(display);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program, &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return failed ? -1 : pid;
}

// In the copy made by fork: its signals as a new program's, its descriptors, its own time limit.
void set_up_copy(int output, Clock::time_point deadline) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        signal(signal_number, SIG_DFL);
    }
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    closefrom(STDERR_FILENO + 1);  // by /proc/self/fd where the system has no close_range
    alarm(seconds_until(deadline));
}

// Whether this process has a single thread; false when that cannot be told.
bool has_one_thread() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(tasks);
    return count == 1;
}

// Milliseconds left until `deadline`, none once it has passed.
int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long>(left.count(), 0));
}

}  // namespace

std::optional<GlReader> GlReader::start_at_program_start(const ToolkitDisplay& display,
                                                         Clock::time_point deadline) {
    if (!has_one_thread()) return start_afresh(display, deadline);
    // The copy reads the display the environment names, as `display` was told from it.
    std::optional<GlReader> reader = fork_copy(deadline, {});
    if (!reader) copy_reads = display.platform;
    return reader;
}

GlReader GlReader::start_afresh(const ToolkitDisplay& display, Clock::time_point deadline) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return GlReader(-1, -1, deadline, {});
    const pid_t pid = spawn_reader(display, pipe_ends[1]);
    close(pipe_ends[1]);
    return GlReader(pid, pipe_ends[0], deadline, {});
}

GlReader GlReader::fork_child(const std::function<void()>& child, Clock::time_point deadline,
                              Watch watch) {
    std::optional<GlReader> reader = fork_copy(deadline, watch);
    if (!reader) {
        child();
        _exit(1);
    }
    return std::move(*reader);
}

bool GlReader::reads_here() {
    return copy_reads || std::getenv(std::string(reader_variable).c_str());
}

std::optional<GlReader> GlReader::fork_copy(Clock::time_point deadline, Watch watch) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return GlReader(-1, -1, deadline, watch);
    const pid_t pid = fork();
    if (pid == 0) {
        set_up_copy(pipe_ends[1], deadline);
        return std::nullopt;
    }
    close(pipe_ends[1]);
    return GlReader(pid, pipe_ends[0], deadline, watch);
}

GlReader::GlReader(pid_t pid, int output, Clock::time_point deadline, Watch watch)
    : pid_(pid),
      output_(output),
      ended_(pid >= 0 ? (watch.open_pidfd ? watch.open_pidfd : open_pidfd)(pid) : -1),
      deadline_(deadline),
      end_(watch.end ? watch.end : end_child) {}

GlReader::GlReader(GlReader&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      output_(std::move(other.output_)),
      ended_(std::move(other.ended_)),
      deadline_(other.deadline_),
      end_(other.end_),
      answer_(std::move(other.answer_)) {}

GlReader::~GlReader() {
    end_and_reap();
}

int GlReader::open_pidfd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void GlReader::end_child(pid_t pid, int pidfd) {
    if (pidfd >= 0) {
        syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
    } else {
        kill(pid, SIGKILL);
    }
}

std::string GlReader::answer() {
    if (answer_) return *answer_;
    std::string output;
    collect(output);
    const End end = pid_ >= 0 && output.size() <= gl_answer_limit ? await_end() : End::not_yet;
    if (end == End::not_yet) end_and_reap();
    const bool answered = end == End::well && output.ends_with('\n');
    answer_ = answered ? output.substr(0, output.size() - 1) : "";
    return *answer_;
}

// Reads the child's output until it closes it (at its end) or it grows past the answer's limit,
// waiting for more until the deadline at most.
void GlReader::collect(std::string& output) {
    while (output_ && output.size() <= gl_answer_limit) {
        pollfd readable{output_.get(), POLLIN, 0};
        const int ready = poll(&readable, 1, milliseconds_until(deadline_));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char chunk[512];
        const ssize_t n = read(output_.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            output_.reset();
            return;
        }
        output.append(chunk, static_cast<std::size_t>(n));
    }
}

// Waits until the child has ended, at most until the deadline, and reaps it. Its end is awaited
// on its pidfd, or, without one, looked for every millisecond.
GlReader::End GlReader::await_end() {
    for (;;) {
        int status = 0;
        const pid_t reaped = waitpid(pid_, &status, WNOHANG);
        if (reaped < 0 && errno == EINTR) continue;
        if (reaped == pid_) {
            pid_ = -1;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::well : End::badly;
        }
        if (reaped < 0) {
            // ECHILD: reaped by the system already (SIGCHLD ignored), its status unknown.
            pid_ = -1;
            return errno == ECHILD ? End::well : End::badly;
        }
        const int left = milliseconds_until(deadline_);
        if (left == 0) return End::not_yet;
        if (ended_) {
            pollfd ended{ended_.get(), POLLIN, 0};
            poll(&ended, 1, left);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// Ends the child and reaps it: at once when it is gone already, otherwise on a thread of its own,
// which waits for as long as the child takes to end. A child no longer ours (reaped by the system)
// gets no signal.
void GlReader::end_and_reap() {
    if (pid_ < 0) return;
    if (waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
        return;
    }
    end_(pid_, ended_.get());
    if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        std::thread([pid = pid_] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    pid_ = -1;
}

}  // namespace zumi
