/*
 * Reacts to tray menu picks, resizes and close requests, each fetching the main window through the
 * hooks and doing nothing if it is gone. One flag tracks the engine's suspended state, so the
 * window is asked only on a real change.
 */
#include "client/src/app/window_behaviour.hpp"

namespace zumi {

void WindowBehaviour::show_main_window() {
    MainWindow* window = hooks_.main_window();
    if (window == nullptr) return;
    window->bring_forward();
    set_webview_suspended(*window, window->is_minimized());
}

void WindowBehaviour::set_webview_suspended(MainWindow& window, bool suspended) {
    // exchange stores the new state and returns the old one; an equal old state means no engine
    // call.
    if (webview_suspended_.exchange(suspended) == suspended) return;
    window.set_engine_suspended(suspended);
}

void WindowBehaviour::on_tray_menu_event(std::string_view item_id) {
    if (item_id == kTrayOpenItem) {
        show_main_window();
    } else if (item_id == kTrayQuitItem) {
        hooks_.exit(0);
    }
}

void WindowBehaviour::on_resized() {
    MainWindow* window = hooks_.main_window();
    if (window == nullptr) return;
    set_webview_suspended(*window, window->is_minimized());
}

bool WindowBehaviour::on_close_requested() {
    auto enabled = hooks_.close_to_tray();
    if (!enabled || !*enabled) return false;
    MainWindow* window = hooks_.main_window();
    if (window == nullptr || !window->hide()) return false;
    set_webview_suspended(*window, true);
    return true;
}

}  // namespace zumi
