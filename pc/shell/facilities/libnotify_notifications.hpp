#pragma once

#include <string>

#include "shell/facilities/desktop_notifications.hpp"
#include "shell/facilities/post_to_main.hpp"

namespace zumi::shell {

// Desktop notifications over libnotify. Each notification is sent from the main thread (libnotify
// is not thread-safe); the body is escaped when the server reads markup in bodies.
class LibnotifyNotifications final : public DesktopNotifications {
  public:
    LibnotifyNotifications(const std::string& app_name, PostToMain post_to_main);
    void show(std::string title, std::string body) override;

  private:
    PostToMain post_to_main_;
};

}  // namespace zumi::shell
