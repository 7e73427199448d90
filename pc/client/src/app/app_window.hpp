#pragma once
// The application's main window, as the window behaviour and the live notifications see it.

#include <memory>

#include "client/config/client_context.hpp"
#include "client/src/app/window_behaviour.hpp"
#include "shell/app.hpp"
#include "shell/facilities/engine_suspension.hpp"

namespace zumi {

// The main window of `app` with its engine's suspension. Main thread only.
class AppMainWindow final : public MainWindow {
  public:
    explicit AppMainWindow(App& app) : app_(app) {}
    ~AppMainWindow() override;

    // Whether the window exists now.
    bool exists() const;

    bool hide() override;
    void bring_forward() override;
    bool is_minimized() const override;
    void set_engine_suspended(bool suspended) override;

  private:
    App& app_;
    std::unique_ptr<shell::EngineSuspension>
        suspension_;  // made for the window's view at first use
};

// Whether the main window exists and is both visible and focused, from the shell's cached window
// state: callable from any thread, never waits for the main loop.
bool main_window_in_foreground(const App& app);

}  // namespace zumi
