#pragma once

#include <string>

namespace zumi::shell {

// Desktop notifications ("toasts"). `show` is callable from any thread, returns at once and
// ignores every failure: a missing notification server only means nothing is shown.
class DesktopNotifications {
  public:
    virtual ~DesktopNotifications() = default;
    virtual void show(std::string title, std::string body) = 0;
};

}  // namespace zumi::shell
