#pragma once
// One top-level window with its one web view. Main thread only, except state().

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "shell/app.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace zumi {

// The window state kept for readers on other threads.
class WindowStateCell {
  public:
    WindowState load() const;
    void set_visible(bool v) { set(visible_bit, v); }
    void set_focused(bool v) { set(focused_bit, v); }
    void set_minimized(bool v) { set(minimized_bit, v); }
    void set_maximized(bool v) { set(maximized_bit, v); }

  private:
    static constexpr std::uint8_t visible_bit = 1, focused_bit = 2, minimized_bit = 4,
                                  maximized_bit = 8;
    void set(std::uint8_t bit, bool on);
    std::atomic<std::uint8_t> bits_{0};
};

class Window {
  public:
    Window(App& app, WindowConfig config, std::shared_ptr<WindowStateCell> state);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& label() const { return config_.label; }
    const WindowConfig& config() const { return config_; }
    App& app() const { return app_; }
    WindowState state() const { return state_->load(); }
    Size size() const;

    void show();
    void hide();
    // Asks the desktop to minimise the window; under Wayland it counts as minimised once the
    // compositor takes the keyboard from it.
    void minimize();
    // Shows the window, restored and focused, whether it was hidden, minimised or behind another.
    void bring_forward();
    void focus();
    void toggle_maximize();  // only for resizable, maximizable windows
    void start_dragging();   // a move that follows the pointer until the button is released
    // Runs the CloseRequested hooks; destroys the window unless one of them prevented it.
    void request_close();

    // Runs a script in the page's main world when the page is the app's own.
    void run_script(const std::string& script);

    GtkWindow* gtk_window() const;
    WebKitWebView* web_view() const { return view_; }
    // The secret with which the page's transport signs its calls.
    const std::string& call_token() const { return token_; }
    // Whether the page shown is the app's own page.
    bool shows_app_page() const;

  private:
    void build();
    void connect_signals();
    void report_resize();
    void keyboard_changed_on_wayland(bool has_keyboard);
    void set_minimized_on_wayland(bool minimized);
    void map_anew_on_wayland();
    void apply_background();
    void open_elsewhere(std::string_view uri);

    App& app_;
    WindowConfig config_;
    std::shared_ptr<WindowStateCell> state_;
    std::string token_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    Size last_size_{};
    bool minimize_requested_ = false;  // under Wayland: asked, the keyboard not yet taken
    bool maximize_when_shown_ = false;  // under Wayland: mapped anew at its own size
    bool destroyed_ = false;

    friend struct WindowSignals;
};

}  // namespace zumi
