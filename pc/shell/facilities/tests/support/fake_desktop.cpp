/*
 * Runs a Python fake desktop as a child process and talks to it one JSON line at a time: a request
 * goes in on its standard input and the answer is the next line on its standard output. The
 * constructor reads one line before any request and sets `ready_` only if that line is an object
 * whose "ready" is true. `read_line` turns GIO's asynchronous line read into a blocking call by
 * running the main loop. `request` depends on it, and `wait_for` calls `request` repeatedly until
 * an answer holds enough entries.
 */
#include "fake_desktop.hpp"

#include <chrono>

#include "main_loop.hpp"

namespace zumi::shell::testing {
namespace {

constexpr auto kAnswerTimeout = zumi::testing::kPatience;
constexpr auto kPollPeriod = std::chrono::milliseconds(20);

// Shared between `read_line`'s stack frame and `on_line`. `done` is set even when no line came, so
// at end of stream or on error `line` stays empty.
struct LineRead {
    bool done = false;
    std::optional<std::string> line;
};

void on_line(GObject* source, GAsyncResult* result, gpointer data) {
    auto* read = static_cast<LineRead*>(data);
    gsize length = 0;
    // This finish call returns null at end of stream or on error. The waiter still sees `done`,
    // with no line.
    if (gchar* line = g_data_input_stream_read_line_finish_utf8(G_DATA_INPUT_STREAM(source), result,
                                                                &length, nullptr)) {
        read->line.emplace(line, length);
        g_free(line);
    }
    read->done = true;
}

}  // namespace

FakeDesktop::FakeDesktop(Options options) {
    std::vector<const gchar*> argv{"/usr/bin/python3", ZUMI_FAKE_DESKTOP_SCRIPT};
    // Each option that is off, or `lose_first_item` when it is on, becomes a switch for the
    // script. `g_subprocess_newv` needs the trailing null.
    if (!options.watcher) argv.push_back("--no-watcher");
    if (!options.host) argv.push_back("--no-host");
    if (!options.notifications) argv.push_back("--no-notifications");
    if (options.lose_first_item) argv.push_back("--lose-first-item");
    argv.push_back(nullptr);
    process_ = g_subprocess_newv(
        argv.data(),
        GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE), nullptr);
    // If the spawn fails, `ready_` stays false, so `request` answers an error and the destructor
    // does nothing.
    if (!process_) return;
    output_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
    const auto first = read_line();
    // With exceptions off, a malformed line parses to a discarded value, which is not an object. A
    // first line of {"ready": true} sets `ready_`; anything else leaves it false.
    const auto answer = first ? nlohmann::json::parse(*first, nullptr, false) : nlohmann::json();
    ready_ = answer.is_object() && answer.value("ready", false);
}

FakeDesktop::~FakeDesktop() {
    if (!process_) return;
    // The input pipe is closed first, so the service reads end of input. `g_subprocess_wait` then
    // blocks with no time limit.
    g_output_stream_close(g_subprocess_get_stdin_pipe(process_), nullptr, nullptr);
    g_subprocess_wait(process_, nullptr, nullptr);
    g_clear_object(&output_);
    g_object_unref(process_);
}

std::optional<std::string> FakeDesktop::read_line() {
    LineRead read;
    // The callback writes into `read` on this frame, so this function must not return before
    // `on_line` has run.
    g_data_input_stream_read_line_async(output_, G_PRIORITY_DEFAULT, nullptr, on_line, &read);
    if (!run_loop_until([&] { return read.done; }, kAnswerTimeout)) {
        // The read still points at `read`: end the service so the read finishes, then wait.
        g_subprocess_force_exit(process_);
        // Once the process is killed its output closes, and the pending read finishes with no
        // line.
        run_loop_until([&] { return read.done; });
    }
    return read.line;
}

nlohmann::json FakeDesktop::request(const nlohmann::json& message) {
    if (!ready_) return {{"error", "fake desktop not running"}};
    const std::string line = message.dump() + "\n";
    if (!g_output_stream_write_all(g_subprocess_get_stdin_pipe(process_), line.data(), line.size(),
                                   nullptr, nullptr, nullptr)) {
        return {{"error", "fake desktop closed its input"}};
    }
    const auto answer = read_line();
    if (!answer) return {{"error", "no answer from the fake desktop"}};
    // A malformed answer comes back as a discarded value, not as an {"error": ...} object.
    return nlohmann::json::parse(*answer, nullptr, false);
}

nlohmann::json FakeDesktop::wait_for(const char* cmd, const char* member, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    for (;;) {
        nlohmann::json answer = request({{"cmd", cmd}});
        // For example, `wait_for_items(2)` returns on {"items": [a, b]}. An error answer lacks the
        // member and keeps the loop polling.
        if (answer.contains(member) && answer[member].size() >= count) return answer[member];
        if (std::chrono::steady_clock::now() > deadline) return nlohmann::json::array();
        const auto pause_end = std::chrono::steady_clock::now() + kPollPeriod;
        // The pause runs the main loop instead of sleeping, so the process under test keeps
        // answering the desktop's calls during those 20 ms.
        run_loop_until([&] { return std::chrono::steady_clock::now() >= pause_end; });
    }
}

nlohmann::json FakeDesktop::wait_for_items(std::size_t count) {
    return wait_for("items", "items", count);
}

nlohmann::json FakeDesktop::wait_for_notifications(std::size_t count) {
    return wait_for("notifications", "notifications", count);
}

}  // namespace zumi::shell::testing
