#pragma once
// The application frame: a builder collects facilities, managed states and hooks; the built
// application creates the configured windows, runs the setup hook and the GTK main loop, and
// ends the process through _exit after the run-event hook has seen Exit.
//
// Threads: the main loop's thread (the one that calls build and run) owns every window and
// web view. post_to_main, emit, emit_to, window_state, state and exit may be called from any
// thread; everything else belongs to the main thread.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "shell/args.hpp"
#include "shell/config.hpp"
#include "shell/fatal.hpp"
#include "shell/invocation.hpp"
#include "shell/main_thread.hpp"
#include "shell/rejection.hpp"
#include "shell/state_registry.hpp"

namespace zumi {

class App;
class Window;

struct WindowState {
    bool visible = false;
    bool focused = false;
    bool minimized = false;
    bool maximized = false;
};

struct Size {
    int width = 0;
    int height = 0;
};

class WindowEvent {
  public:
    enum class Kind {
        Resized,         // the size changed, or the window was minimised or restored
        CloseRequested,  // by the window manager or by the page's close command
    };
    WindowEvent(Kind kind, Size size) : kind_(kind), size_(size) {}

    Kind kind() const { return kind_; }
    Size size() const { return size_; }  // the content size in logical pixels

    // CloseRequested only: the window stays open.
    void prevent_close() { close_prevented_ = true; }
    bool close_prevented() const { return close_prevented_; }

  private:
    Kind kind_;
    Size size_;
    bool close_prevented_ = false;
};

struct RunEvent {
    enum class Kind { Exit };
    Kind kind;
    int exit_code;
};

using SetupHook = std::function<void(App&)>;
using WindowEventHook = std::function<void(App&, Window&, WindowEvent&)>;
using RunEventHook = std::function<void(App&, const RunEvent&)>;
using UrlOpener = std::function<std::expected<void, std::string>(std::string_view url)>;

// The event a window's page hears, as a Window-targeted event, after each Resized hook.
inline constexpr const char* resize_event = "zumi://resize";

class AppBuilder {
  public:
    AppBuilder();

    // Desktop facilities (folder picker, opener, notifications, tray), one per type, found
    // again through App::facility<T>().
    template <class T>
    AppBuilder& facility(std::shared_ptr<T> value) {
        if (!facilities_->add(std::move(value))) {
            fatal(std::string("facility already registered: ") + typeid(T).name());
        }
        return *this;
    }
    // Where the shell sends web addresses: the page's "plugin:opener|open_url" and its
    // new-window requests. Without one, open_url answers "not supported".
    AppBuilder& url_opener(UrlOpener opener);

    // Registers a managed state; a second registration of the same type is a fatal stop.
    template <class T>
    AppBuilder& manage(T value) {
        if (!states_->add(std::make_shared<T>(std::move(value)))) {
            fatal(std::string("state already managed: ") + typeid(T).name());
        }
        return *this;
    }

    AppBuilder& setup(SetupHook hook);
    AppBuilder& on_window_event(WindowEventHook hook);  // appended; hooks run in order
    AppBuilder& command_handler(CommandHandler handler);
    // Lets WebKitWebDriver drive the application's window (end-to-end tests).
    AppBuilder& allow_automation(bool allowed);

    // Initialises GTK and the web engine on the calling thread, which becomes the main thread.
    std::expected<std::unique_ptr<App>, std::string> build(AppContext context);

  private:
    friend class App;
    std::shared_ptr<StateRegistry> states_;
    std::shared_ptr<StateRegistry> facilities_;
    UrlOpener url_opener_;
    SetupHook setup_;
    std::vector<WindowEventHook> window_hooks_;
    CommandHandler command_handler_;
    bool automation_ = false;
};

class App {
  public:
    struct Impl;
    explicit App(std::unique_ptr<Impl> impl);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Creates the windows, runs the setup hook and then the main loop, until exit.
    [[noreturn]] void run(RunEventHook hook = {});

    // Ends the application: the run-event hook sees Exit with `code`, then the process ends.
    // From another thread the request is handed to the main thread.
    void exit(int code);

    // Managed states. After the build, a second registration of a type is silently dropped
    // (false) and the first value stays.
    template <class T>
    bool manage(T value) {
        return states_->add(std::make_shared<T>(std::move(value)));
    }
    template <class T>
    T* state() const {
        return states_->find<T>();
    }

    // Emits an event to every subscription of the page(s), or to one window's subscriptions.
    void emit(std::string event, Json payload);
    void emit(std::string event, JsonText payload);  // the payload's text reaches the page as is
    void emit_to(std::string window_label, std::string event, Json payload);

    Window* window(std::string_view label);  // main thread; null when there is none
    std::optional<WindowState> window_state(std::string_view label) const;

    const AppContext& context() const;
    // A facility registered with the builder, or null.
    template <class T>
    T* facility() const {
        return facilities_->find<T>();
    }
    const UrlOpener& url_opener() const;

  private:
    // The shell's own sources reach the inside through App::Impl::of.
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<StateRegistry> states_;
    std::shared_ptr<StateRegistry> facilities_;
};

// A managed state as a command's argument; the rejection names the command and `key`.
template <class T>
Arg<T*> state_arg(const Invocation& call, std::string_view key) {
    if (T* state = call.app().state<T>()) return state;
    return std::unexpected(rejection::unregistered_state(call.command(), key));
}

}  // namespace zumi
