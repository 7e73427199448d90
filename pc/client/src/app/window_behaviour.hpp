#pragma once
// How the main window lives beside the tray: closing it hides it when the close-to-tray setting
// is on, the tray brings it back, and its browser engine rests while it is hidden or minimised.
// Everything here runs on the main loop's thread; every failure is silent.

#include <atomic>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"

namespace zumi {

inline constexpr std::string_view kTrayOpenItem = "tray-open";
inline constexpr std::string_view kTrayQuitItem = "tray-quit";

// What the behaviour needs of the main window and its browser engine.
class MainWindow {
  public:
    virtual ~MainWindow() = default;
    virtual bool hide() = 0;  // false when the window could not be hidden
    // Shows the window, restored and focused, whether it was hidden, minimised or behind
    // another; the outcome is ignored.
    virtual void bring_forward() = 0;
    virtual bool is_minimized() const = 0;
    // Puts the browser engine to rest or wakes it; every call does the engine work.
    virtual void set_engine_suspended(bool suspended) = 0;
};

class WindowBehaviour {
  public:
    struct Hooks {
        // The main window, or null when it does not exist (any more).
        std::function<MainWindow*()> main_window;
        // The close-to-tray setting, or "tray_unavailable".
        std::function<std::expected<bool, ErrorCode>()> close_to_tray;
        // Ends the application with an exit code.
        std::function<void(int)> exit;
    };

    explicit WindowBehaviour(Hooks hooks) : hooks_(std::move(hooks)) {}

    // Brings the main window forward, then resumes the engine unless the window is still
    // minimised (a desktop that restores it later reports it as a resize).
    void show_main_window();

    // Asks the engine for the state only when it differs from the one asked for last.
    void set_webview_suspended(MainWindow& window, bool suspended);

    // "tray-open" shows the main window, "tray-quit" ends the application with code 0; other ids
    // do nothing.
    void on_tray_menu_event(std::string_view item_id);

    // A resize of the main window: suspended while minimised, resumed otherwise.
    void on_resized();

    // A close request of the main window: true when the window was hidden to the tray and the
    // close must be prevented; false lets it close.
    bool on_close_requested();

  private:
    Hooks hooks_;
    std::atomic<bool> webview_suspended_{false};
};

}  // namespace zumi
