/*
 * Builds the client application and runs it. It creates the HTTP client, registers the desktop
 * facilities and managed state, wires setup, window events and commands, builds the app on the
 * context thread, then runs its loop. The hooks share one AppLink that is filled only after a
 * successful build, so each hook checks it and does nothing, or gives null, until then. A failure
 * to build the HTTP client or the app goes to fatal.
 */
#include "client/src/run.hpp"

#include <memory>

#include "client/config/client_context.hpp"
#include "client/config/product.hpp"
#include "client/src/api/api_client.hpp"
#include "client/src/app/app_contexts.hpp"
#include "client/src/app/app_exit.hpp"
#include "client/src/app/app_window.hpp"
#include "client/src/app/setup_app.hpp"
#include "client/src/app/tray_setting.hpp"
#include "client/src/app/window_behaviour.hpp"
#include "client/src/dispatcher.hpp"
#include "client/src/downloads/jobs.hpp"
#include "client/src/social/live_state.hpp"
#include "client/src/social/presence_state.hpp"
#include "common/runtime/runtime.hpp"
#include "shell/context_thread.hpp"
#include "shell/dismissed_popup.hpp"
#include "shell/facilities/ayatana_tray.hpp"
#include "shell/facilities/gio_opener.hpp"
#include "shell/facilities/gtk_folder_picker.hpp"
#include "shell/facilities/libnotify_notifications.hpp"
#include "shell/held_keys.hpp"
#include "shell/window.hpp"

namespace zumi {
namespace {

// The application as the hooks reach it: set once it is built, before its windows exist.
struct AppLink {
    // Null until the build succeeds; hooks that run before then see no application.
    App* app = nullptr;
    // Created over the built application, right after app is set.
    std::unique_ptr<AppMainWindow> main_window;
    // Owns the icon handed over by setup_app until the run-event hook releases it.
    std::unique_ptr<shell::TrayIcon> tray_icon;
};

// Each hook captures the shared link rather than the app, because the behaviour is made before the
// app exists.
WindowBehaviour::Hooks behaviour_hooks(const std::shared_ptr<AppLink>& link) {
    return {
        .main_window = [link]() -> MainWindow* {
            // A window object that no longer exists counts as none, so the behaviour never acts on
            // a closed main window.
            if (!link->main_window || !link->main_window->exists()) return nullptr;
            return link->main_window.get();
        },
        .close_to_tray =
            [link] {
                // Before the app is set, read_close_to_tray receives null instead of the setting.
                return read_close_to_tray(link->app ? link->app->state<CloseToTraySetting>()
                                                    : nullptr);
            },
        .exit =
            [link](int code) {
                // Exit requests made before the app is set are dropped.
                if (link->app) link->app->exit(code);
            },
    };
}

void on_main_window_event(WindowBehaviour& behaviour, Window& window, WindowEvent& event) {
    // Only the main window's resize and close requests go to the behaviour; other windows close on
    // their own.
    if (window.label() != client::main_window_label) return;
    switch (event.kind()) {
        case WindowEvent::Kind::Resized:
            behaviour.on_resized();
            break;
        case WindowEvent::Kind::CloseRequested:
            // When on_close_requested returns true, the close is cancelled and the window stays.
            if (behaviour.on_close_requested()) event.prevent_close();
            break;
    }
}

void register_facilities(AppBuilder& builder, const std::shared_ptr<AppLink>& link) {
    builder.facility<shell::FolderPicker>(
        std::make_shared<shell::GtkFolderPicker>([link]() -> GtkWindow* {
            Window* window = link->app ? link->app->window(client::main_window_label) : nullptr;
            return window ? window->gtk_window() : nullptr;
        }));
    auto opener = std::make_shared<shell::GioOpener>();
    builder.facility<shell::Opener>(opener);
    // One opener object serves both the Opener facility and the opening of URLs.
    builder.url_opener([opener](std::string_view url) { return opener->open_url(url); });
    builder.facility<shell::DesktopNotifications>(std::make_shared<shell::LibnotifyNotifications>(
        std::string(client::product_name),
        [](std::function<void()> fn) { post_to_main(std::move(fn)); }));
    builder.facility<shell::Tray>(std::make_shared<shell::AyatanaTray>());
}

}  // namespace

void run(AssetTable assets, RunOptions options) {
    auto http = build_http_client();
    if (!http) fatal("client HTTP");

    auto link = std::make_shared<AppLink>();
    // One behaviour object is shared by the tray-menu hook and the window-event hook.
    auto behaviour = std::make_shared<WindowBehaviour>(behaviour_hooks(link));
    Runtime& runtime = Runtime::global();

    AppBuilder builder;
    register_facilities(builder, link);
    // The API client takes over the HTTP client built above, together with the configured API base
    // URL.
    builder.manage(ApiClient{.http = std::move(*http), .base_url = api_base_url()})
        .manage(Jobs{})
        .manage(Live{})
        .manage(Presence{});
    builder.setup([link, behaviour, &runtime](App& app) {
        // Held-key handling is applied only if the main window already exists when setup runs.
        if (Window* window = app.window(client::main_window_label)) {
            tame_held_keys(window->gtk_window());
        }
        shut_popups_when_dismissed();
        setup_app(app, ClientSetup{
                           .on_tray_menu =
                               [behaviour](const std::string& item_id) {
                                   behaviour->on_tray_menu_event(item_id);
                               },
                           .keep_tray_icon =
                               [link](std::unique_ptr<shell::TrayIcon> icon) {
                                   // From here on the link owns the tray icon that setup_app
                                   // created.
                                   link->tray_icon = std::move(icon);
                               },
                           .start_background_tasks =
                               [&runtime](App& app) { start_background_tasks(app, runtime); },
                       });
    });
    builder.on_window_event([behaviour](App&, Window& window, WindowEvent& event) {
        on_main_window_event(*behaviour, window, event);
    });
    builder.command_handler(
        [&runtime](const Invocation& call) { return dispatch_command(call, runtime); });
    builder.allow_automation(options.allow_automation);

    AppContext context =
        build_on_context_thread([&assets] { return client::client_context(assets); });

    auto app = builder.build(std::move(context));
    if (!app) fatal("erreur au lancement de l'application : " + app.error());
    // From here on the hooks see the app; the main window wrapper is built over it next.
    link->app = app->get();
    link->main_window = std::make_unique<AppMainWindow>(**app);
    (*app)->run([link](App& app, const RunEvent& event) {
        on_client_exit(app, event);
        // The process ends without unwinding: the tray icon goes now, with its picture folder.
        link->tray_icon.reset();
    });
}

}  // namespace zumi
