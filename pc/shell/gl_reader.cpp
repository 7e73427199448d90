#include "shell/gl_reader.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace zumi {

namespace {

using Clock = std::chrono::steady_clock;

// Set in the child's environment only: the platform whose display it reads.
constexpr std::string_view reader_variable = "ZUMI_READ_GL_RENDERER";

std::string_view platform_word(GlPlatform platform) {
    return platform == GlPlatform::wayland ? "wayland" : "x11";
}

// The variable through which EGL finds the platform's display when given no display of ours.
std::string_view display_variable(GlPlatform platform) {
    return platform == GlPlatform::wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
}

// A program started as the reader gives its answer and ends before anything of its own runs:
// before main and before the program's own static objects are made. The alarm ends it at the
// time limit even when the program that asked has ended without waiting.
__attribute__((constructor(101))) void answer_as_reader() {
    const char* asked = std::getenv(std::string(reader_variable).c_str());
    if (!asked) return;
    alarm(static_cast<unsigned>(gl_reading_time_limit.count()));
    const GlPlatform platform =
        asked == platform_word(GlPlatform::wayland) ? GlPlatform::wayland : GlPlatform::x11;
    const std::string answer = gl_renderer_name(platform) + "\n";
    for (std::size_t written = 0; written < answer.size();) {
        const ssize_t n = write(STDOUT_FILENO, answer.data() + written, answer.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);
        written += static_cast<std::size_t>(n);
    }
    // Nothing is closed: the display goes with the process, and the answer is already given.
    _exit(0);
}

// Our environment, with the display named as the toolkit opened it and the reading asked for.
std::vector<std::string> reader_environment(const ToolkitDisplay& display) {
    const std::string shown = std::string(display_variable(display.platform)) + "=";
    const std::string asked = std::string(reader_variable) + "=";
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with(shown) && !variable.starts_with(asked)) out.emplace_back(variable);
    }
    out.push_back(shown + display.name);
    out.push_back(asked + std::string(platform_word(display.platform)));
    return out;
}

struct Reader {
    pid_t pid;
    int answer;  // the read end of the child's standard output
};

// The program started afresh as the reader: its standard output a pipe to us, its standard input
// /dev/null, its errors ours, no other descriptor of ours, an empty signal mask and the default
// action for every signal.
std::optional<Reader> start_reader(const ToolkitDisplay& display) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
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
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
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
    close(pipe_ends[1]);
    if (failed) {
        close(pipe_ends[0]);
        return std::nullopt;
    }
    return Reader{pid, pipe_ends[0]};
}

// Reads the child's output until it closes it (at its end) or the deadline passes; then kills
// what is left of it and reaps it. Its answer counts only when it ended by itself with status 0.
std::string await_answer(Reader reader, Clock::time_point deadline) {
    std::string output;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd readable{reader.answer, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t n = read(reader.answer, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(chunk, static_cast<std::size_t>(n));
    }
    close(reader.answer);
    kill(reader.pid, SIGKILL);  // nothing when it has ended already: it is ours until reaped
    int status = 0;
    while (waitpid(reader.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool answered = WIFEXITED(status) && WEXITSTATUS(status) == 0 && output.ends_with('\n');
    return answered ? output.substr(0, output.size() - 1) : "";
}

}  // namespace

std::shared_future<std::string> read_gl_renderer(const ToolkitDisplay& display) {
    const Clock::time_point deadline = Clock::now() + gl_reading_time_limit;
    std::promise<std::string> renderer;
    std::shared_future<std::string> answer = renderer.get_future().share();
    const std::optional<Reader> reader = start_reader(display);
    if (!reader) {
        renderer.set_value("");
        return answer;
    }
    std::thread([reader = *reader, deadline, renderer = std::move(renderer)]() mutable {
        renderer.set_value(await_answer(reader, deadline));
    }).detach();
    return answer;
}

}  // namespace zumi
