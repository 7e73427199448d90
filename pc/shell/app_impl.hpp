#pragma once
// Inside of the application frame, shared by the shell's own sources only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.hpp"
#include "shell/drawing_mode.hpp"
#include "shell/events.hpp"
#include "shell/window.hpp"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _JSCValue JSCValue;

namespace zumi {

struct App::Impl {
    static Impl& of(App& app) { return *app.impl_; }

    AppContext context;
    std::shared_ptr<StateRegistry> states;
    std::shared_ptr<StateRegistry> facilities;
    UrlOpener url_opener;
    SetupHook setup;
    std::vector<WindowEventHook> window_hooks;
    CommandHandler command_handler;
    bool automation = false;
    RunEventHook run_hook;

    App* app = nullptr;
    WebKitWebContext* web_context = nullptr;
    std::optional<DrawingMode> drawing_mode;  // taken right after GTK opened its display
    // Fixed once the application is built, so that other threads may read them.
    std::map<std::string, std::shared_ptr<WindowStateCell>, std::less<>> state_cells;
    // Main thread only.
    std::map<std::string, std::unique_ptr<Window>, std::less<>> windows;
    std::map<std::string, SubscriptionTable, std::less<>> subscriptions;
    bool exiting = false;

    void create_windows();
    void window_destroyed(const std::string& label);
    // `payload` is JSON text.
    void deliver(std::string_view event, std::string_view payload,
                 const std::optional<std::string>& window_label);
};

// A window's page call ("script-message-with-reply-received"): checks the caller, then routes
// to the shell's commands or to the application's command handler. `window` is the Window.
int on_page_call(WebKitUserContentManager* content, JSCValue* message,
                 WebKitScriptMessageReply* reply, void* window);

// The shell's own commands; false when the shell implements no command of that name.
bool run_shell_command(App& app, Window& window, const Invocation& call);

// Serves the embedded assets under the app scheme.
void register_app_scheme(WebKitWebContext* context, const AssetTable* assets);

// The page-side transport injected into the app page's top frame.
std::string transport_script(std::string_view token, std::string_view window_label,
                             bool global_api);

}  // namespace zumi
