/*
 * Starts openbox and a Python tray host as child processes for the life of the object, and talks
 * to the tray host with one JSON line per request and one per answer. The constructor blocks until
 * each child reports that it is ready, and it ends the benchmark when either one does not. The
 * destructor closes the tray's pipe ends before it stops both children. choose_tray_entry writes
 * to tray_in_ and reads from tray_out_, which the constructor sets.
 */
#include "costs/desktop.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace zumi::bench {

namespace {

// A pipe whose ends are (read, write).
std::pair<int, int> open_pipe() {
    int fds[2];
    // O_CLOEXEC keeps these ends out of programs started later; start's dup2 copies do not carry
    // the flag, so a child still gets them as its standard input or output.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    return {fds[0], fds[1]};
}

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

}  // namespace

Desktop::Desktop() {
    const auto [wm_read, wm_write] = open_pipe();
    window_manager_ = start({"openbox", "--sm-disable", "--startup", "echo ready"}, {.out_fd = wm_write}).pid;
    // The parent drops its copy of the write end so that read_line reaches end of stream, and so
    // gives an empty line, once every writer has closed it.
    close(wm_write);
    // Openbox may print notices before its start-up command's line.
    std::string line;
    // Lines are skipped until "ready" or an empty line, which read_line also gives at end of
    // stream; the check below decides between the two.
    do line = read_line(wm_read);
    while (!line.empty() && line != "ready");
    expect(line == "ready", "the window manager did not start (is openbox installed?)");
    close(wm_read);

    const auto [tray_stdin, to_tray] = open_pipe();
    const auto [from_tray, tray_stdout] = open_pipe();
    tray_ = start({"/usr/bin/python3", ZUMI_FAKE_DESKTOP}, {.out_fd = tray_stdout, .in_fd = tray_stdin}).pid;
    // Only the tray host keeps its own ends; the parent keeps the other two ends as tray_in_ and
    // tray_out_.
    close(tray_stdin);
    close(tray_stdout);
    tray_in_ = to_tray;
    tray_out_ = from_tray;
    // With no callback and exceptions off, a missing or malformed line parses to a discarded
    // value, which fails is_object, so expect reports it.
    const auto ready = nlohmann::json::parse(read_line(tray_out_), nullptr, false);
    expect(ready.is_object() && ready.value("ready", false),
           "the tray host did not start (run under dbus-run-session)");
}

Desktop::~Desktop() {
    // Closing the tray host's standard input gives it end of stream before stop sends SIGTERM.
    close(tray_in_);
    close(tray_out_);
    stop(tray_);
    stop(window_manager_);
}

void Desktop::choose_tray_entry(const std::string& label) {
    // For label "Ouvrir" the request is {"cmd":"click","label":"Ouvrir"} followed by a newline,
    // one line per request.
    const auto request = nlohmann::json{{"cmd", "click"}, {"label", label}}.dump() + "\n";
    // A short write fails this check just as an error would.
    expect(write(tray_in_, request.data(), request.size()) == static_cast<ssize_t>(request.size()),
           "the tray host went away");
    const auto answer = nlohmann::json::parse(read_line(tray_out_), nullptr, false);
    expect(answer.is_object() && answer.value("ok", false), "the tray host could not choose the entry");
}

}  // namespace zumi::bench
