#pragma once
// The desktop the client expects around it on the benchmark's display: a window manager, so
// that a window can be minimised, and a tray host (the end-to-end tests' stand-in desktop), so
// that closing the window hides it to the tray.

#include <string>

#include "costs/processes.hpp"

namespace zumi::bench {

class Desktop {
  public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Chooses the tray menu entry labelled `label`, as a user would.
    void choose_tray_entry(const std::string& label);

  private:
    pid_t window_manager_ = -1;
    pid_t tray_ = -1;
    int tray_in_ = -1;
    int tray_out_ = -1;
};

}  // namespace zumi::bench
