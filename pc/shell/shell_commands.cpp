// The shell commands the shell implements. Every other granted name answers "not supported".

#include <map>

#include "shell/app_impl.hpp"

namespace zumi {

namespace {

using ShellCommand = void (*)(App&, Window&, const Invocation&);

// The window a window command names by `label`, else the calling window.
Window* target_window(App& app, Window& caller, const Invocation& call) {
    // optional_arg fails only for a present label of the wrong type; null or absent gives an empty
    // optional, meaning the caller.
    auto label = optional_arg<std::string>(call, "label");
    if (!label) {
        call.reject(label.error());
        return nullptr;
    }
    if (!*label) return &caller;
    Window* window = app.window(**label);
    // An unknown label is rejected here, so callers only test for null and must not answer again.
    if (!window)
        call.reject(
            rejection::invalid_argument(call.command(), "label", "the label of an open window"));
    return window;
}

// Instantiated once per Window member that takes no arguments; the command resolves null after the
// action runs.
template <void (Window::*action)()>
void window_action(App& app, Window& caller, const Invocation& call) {
    if (Window* window = target_window(app, caller, call)) {
        (window->*action)();
        call.resolve(nullptr);
    }
}

void window_close(App& app, Window& caller, const Invocation& call) {
    if (Window* window = target_window(app, caller, call)) {
        // Resolved before request_close, so the answer is sent before any closing starts.
        call.resolve(nullptr);
        window->request_close();
    }
}

void window_is_maximized(App& app, Window& caller, const Invocation& call) {
    if (Window* window = target_window(app, caller, call)) call.resolve(window->state().maximized);
}

void event_listen(App& app, Window& caller, const Invocation& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return call.reject(event.error());
    auto handler = arg<std::uint64_t>(call, "handler");
    if (!handler) return call.reject(handler.error());
    const auto& args = call.args();
    auto found = args.find("target");
    // A missing target passes null to EventTarget::from_json, which picks the default; its error
    // text becomes the expected part of the rejection.
    auto target = EventTarget::from_json(found == args.end() ? nullptr : &*found);
    if (!target) {
        return call.reject(rejection::invalid_argument(call.command(), "target", target.error()));
    }
    // Subscriptions are kept per label of the calling window; operator[] creates that window's
    // table on its first listen, and the call resolves with what add returns.
    auto& table = App::Impl::of(app).subscriptions[caller.label()];
    call.resolve(table.add(std::move(*event), std::move(*target), *handler));
}

void event_unlisten(App& app, Window& caller, const Invocation& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return call.reject(event.error());
    auto id = arg<std::uint64_t>(call, "eventId");
    if (!id) return call.reject(id.error());
    auto& subscriptions = App::Impl::of(app).subscriptions;
    auto table = subscriptions.find(caller.label());
    // Resolves null even when the calling window never listened.
    if (table != subscriptions.end()) table->second.remove(*event, *id);
    call.resolve(nullptr);
}

void opener_open_url(App& app, Window&, const Invocation& call) {
    auto url = arg<std::string>(call, "url");
    if (!url) return call.reject(url.error());
    auto with = optional_arg<std::string>(call, "with");
    if (!with) return call.reject(with.error());
    // Naming a program to open the address with is outside every scope.
    if (*with || !app.context().grant.url_in_scope(*url)) {
        return call.reject(rejection::url_outside_scope(call.command()));
    }
    const UrlOpener& opener = app.url_opener();
    // An empty opener is answered as not supported; an opener's own failure text becomes the
    // rejection.
    if (!opener) return call.reject(rejection::not_supported(call.command()));
    auto opened = opener(*url);
    if (!opened) return call.reject(opened.error());
    call.resolve(nullptr);
}

const std::map<std::string, ShellCommand, std::less<>>& shell_commands() {
    // A function-local static built on first use; std::less<> lets find take any string-like key
    // without building a std::string.
    static const std::map<std::string, ShellCommand, std::less<>> commands{
        {"plugin:window|minimize", window_action<&Window::minimize>},
        {"plugin:window|toggle_maximize", window_action<&Window::toggle_maximize>},
        {"plugin:window|internal_toggle_maximize", window_action<&Window::toggle_maximize>},
        {"plugin:window|start_dragging", window_action<&Window::start_dragging>},
        {"plugin:window|close", window_close},
        {"plugin:window|is_maximized", window_is_maximized},
        {"plugin:event|listen", event_listen},
        {"plugin:event|unlisten", event_unlisten},
        {"plugin:opener|open_url", opener_open_url},
    };
    return commands;
}

}  // namespace

bool run_shell_command(App& app, Window& window, const Invocation& call) {
    const auto& commands = shell_commands();
    auto it = commands.find(call.command());
    // False tells the caller that no shell command has this name; true means the handler ran and
    // answered the call.
    if (it == commands.end()) return false;
    it->second(app, window, call);
    return true;
}

}  // namespace zumi
