#pragma once

#include <gio/gio.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zumi::shell::testing {

// The fake desktop service of the end-to-end harness, started on the test's session bus: a
// status-notifier watcher and a notification server that record what reaches them. Requests
// run the main loop while they wait, so the process under test can answer the desktop's calls.
class FakeDesktop {
  public:
    struct Options {
        bool watcher = true;
        bool host = true;  // whether the watcher reports a host that shows the icons
        bool notifications = true;
        bool lose_first_item = false;  // answer the first item registration, then forget it
    };

    // Starts the service and waits until it owns its names; check `ready()`.
    explicit FakeDesktop(Options options);
    FakeDesktop() : FakeDesktop(Options{}) {}
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;
    // Ends the service and waits for it, so that its names are free for the next test.
    ~FakeDesktop();

    bool ready() const { return ready_; }

    // Sends one request (see fake_desktop.py) and returns its answer; {"error": ...} on failure.
    nlohmann::json request(const nlohmann::json& message);

    // The registered tray items, once at least `count` are there (empty on time-out).
    nlohmann::json wait_for_items(std::size_t count);
    // The notifications received, once at least `count` are there.
    nlohmann::json wait_for_notifications(std::size_t count);

  private:
    std::optional<std::string> read_line();
    nlohmann::json wait_for(const char* cmd, const char* member, std::size_t count);

    GSubprocess* process_ = nullptr;
    GDataInputStream* output_ = nullptr;
    bool ready_ = false;
};

}  // namespace zumi::shell::testing
