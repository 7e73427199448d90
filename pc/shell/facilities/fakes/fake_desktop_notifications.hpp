/*
 * A test double for DesktopNotifications. Under a mutex, it appends each shown title and body to a
 * list, so calls from several threads land whole, and it hands back copies of that list for
 * checks.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "shell/facilities/desktop_notifications.hpp"

namespace zumi::shell {

// Records the notifications shown, from any thread.
class FakeDesktopNotifications final : public DesktopNotifications {
  public:
    struct Shown {
        std::string title;
        std::string body;
        bool operator==(const Shown&) const = default;
    };

    void show(std::string title, std::string body) override {
        std::lock_guard lock(mutex_);
        shown_.push_back({std::move(title), std::move(body)});
    }

    // Returns a copy taken under the lock, so a test can inspect it while other threads keep
    // calling show.
    std::vector<Shown> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
};

}  // namespace zumi::shell
