/*
 * Adapts the shell's main window to the window behaviour's interface, looking the window up by
 * label on every call. Each method does nothing, or answers false, when the window is gone.
 */
#include "client/src/app/app_window.hpp"

#include "shell/facilities/webkit_suspension.hpp"
#include "shell/window.hpp"

namespace zumi {

AppMainWindow::~AppMainWindow() = default;

bool AppMainWindow::exists() const {
    return app_.window(client::main_window_label) != nullptr;
}

bool AppMainWindow::hide() {
    Window* window = app_.window(client::main_window_label);
    if (window == nullptr) return false;
    window->hide();
    return true;
}

void AppMainWindow::bring_forward() {
    if (Window* window = app_.window(client::main_window_label)) window->bring_forward();
}

bool AppMainWindow::is_minimized() const {
    Window* window = app_.window(client::main_window_label);
    return window != nullptr && window->state().minimized;
}

void AppMainWindow::set_engine_suspended(bool suspended) {
    Window* window = app_.window(client::main_window_label);
    if (window == nullptr) return;
    // Created once, for the view of the window present at first use, then reused by later calls.
    if (!suspension_) suspension_ = std::make_unique<shell::WebKitSuspension>(window->web_view());
    suspension_->set_suspended(suspended);
}

bool main_window_in_foreground(const App& app) {
    // No cached state means the window is absent, and the answer is false.
    auto state = app.window_state(client::main_window_label);
    return state && state->visible && state->focused;
}

}  // namespace zumi
