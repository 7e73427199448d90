/*
 * Builds and runs the application around one WebKit web context. AppBuilder::build checks the
 * window list and initialises GTK on the calling thread. It then moves the builder's registries
 * and hooks into App::Impl and creates the web context with its own data and cache folders.
 * App::run installs SIGINT and SIGTERM sources, creates the windows, runs the setup hook and
 * enters the GTK main loop. Every way out goes through App::exit, which lets the run hook see Exit
 * once, destroys the windows, flushes stdio and ends through _exit. Events are posted to the main
 * thread and reach only the windows whose subscription table matches them.
 */
#include "shell/app.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "shell/app_impl.hpp"
#include "shell/browser_args.hpp"
#include "shell/engine_folders.hpp"

namespace zumi {

namespace {

// Site data and cache live under folders derived from the identity's identifier. The context takes
// its own reference to the data manager, so the local reference is released at once.
WebKitWebContext* create_web_context(const AppContext& context, bool automation) {
    const EngineFolders folders = engine_folders(context.identity.identifier);
    auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", folders.data.c_str(),
                     "base-cache-directory", folders.cache.c_str(), nullptr));
    WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);

    // One window that asks for low-end tuning switches the whole shared context. For example, with
    // windows A (no tuning) and B (low_end_device), low_memory ends true and the document browser
    // model is chosen.
    bool low_memory = false;
    for (const auto& window : context.windows) {
        low_memory = low_memory || engine_tuning(window.additional_browser_args).low_end_device;
    }
    // Not the document viewer's model, even with little memory: under it, each element that shows a
    // picture after the page's load fetched and decoded a copy of its own (docs/shell.md).
    webkit_web_context_set_cache_model(
        web, low_memory ? WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER : WEBKIT_CACHE_MODEL_WEB_BROWSER);
    // The scheme handler keeps a pointer to context.assets, so that AppContext must outlive the
    // web context; build passes the one owned by App::Impl.
    register_app_scheme(web, &context.assets);
    if (automation) webkit_web_context_set_automation_allowed(web, TRUE);
    return web;
}

// SIGINT and SIGTERM end the application as an exit would, with the shell's usual 128 + signal.
gboolean on_sigint(gpointer app) {
    // SIGINT is 2, so the code is 130; SIGTERM (15) below gives 143. The GLib source runs on the
    // main loop's thread, so exit takes its direct path.
    static_cast<App*>(app)->exit(128 + SIGINT);
    return G_SOURCE_CONTINUE;
}

gboolean on_sigterm(gpointer app) {
    static_cast<App*>(app)->exit(128 + SIGTERM);
    return G_SOURCE_CONTINUE;
}

// WebDriver sessions get the application's own window instead of a new one.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
    auto* app = static_cast<App*>(data);
    // A window labelled "main" is preferred; otherwise the first entry of the label-sorted map is
    // used, and null only when no window is left.
    Window* window = app->window("main");
    if (!window) {
        // The loop returns on its first iteration, which is the alphabetically first label.
        for (auto& [label, w] : App::Impl::of(*app).windows) return w->web_view();
        return nullptr;
    }
    return window->web_view();
}

// Tells the WebDriver session which product and version it drives, and routes its new-view
// requests to the existing window.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* app = static_cast<App*>(data);
    const AppIdentity& identity = app->context().identity;
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, identity.product_name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    // Fields sscanf cannot parse stay 0: "2.5" gives 2.5.0, and a non-numeric version gives 0.0.0.
    std::sscanf(identity.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    // The session keeps its own reference to the info, so the local one is dropped.
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

}  // namespace

// Shared registries let manage and facility calls made before build land in the same objects that
// the App later reads.
AppBuilder::AppBuilder()
    : states_(std::make_shared<StateRegistry>()), facilities_(std::make_shared<StateRegistry>()) {}

AppBuilder& AppBuilder::url_opener(UrlOpener opener) {
    url_opener_ = std::move(opener);
    return *this;
}
AppBuilder& AppBuilder::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}
AppBuilder& AppBuilder::on_window_event(WindowEventHook hook) {
    window_hooks_.push_back(std::move(hook));
    return *this;
}
AppBuilder& AppBuilder::command_handler(CommandHandler handler) {
    command_handler_ = std::move(handler);
    return *this;
}
AppBuilder& AppBuilder::allow_automation(bool allowed) {
    automation_ = allowed;
    return *this;
}

std::expected<std::unique_ptr<App>, std::string> AppBuilder::build(AppContext context) {
    // Both checks run before GTK is touched. The duplicate search compares each label with every
    // earlier one; windows "main" and "main" give "two windows labelled main".
    if (context.windows.empty()) return std::unexpected("the configuration has no window");
    for (std::size_t i = 0; i < context.windows.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (context.windows[i].label == context.windows[j].label) {
                return std::unexpected("two windows labelled " + context.windows[i].label);
            }
        }
    }
    // The calling thread is recorded first, because App::exit and the post_to_main callers later
    // compare against it.
    mark_main_thread();
    if (!gtk_init_check(nullptr, nullptr)) return std::unexpected("cannot open the display");

    auto impl = std::make_unique<App::Impl>();
    // This runs only after gtk_init_check has succeeded.
    impl->drawing_mode.emplace(DrawingMode::read());
    impl->context = std::move(context);
    impl->states = states_;
    impl->facilities = facilities_;
    impl->url_opener = std::move(url_opener_);
    impl->setup = std::move(setup_);
    impl->window_hooks = std::move(window_hooks_);
    impl->command_handler = std::move(command_handler_);
    impl->automation = automation_;
    // One state cell per label. create_windows looks them up with at(), so every configured label
    // must have its cell here.
    for (const auto& window : impl->context.windows) {
        impl->state_cells.emplace(window.label, std::make_shared<WindowStateCell>());
    }
    // This runs after the context was moved into Impl, so the asset pointer handed to the scheme
    // refers to the Impl-owned copy, which lives as long as the App.
    impl->web_context = create_web_context(impl->context, impl->automation);
    auto app = std::make_unique<App>(std::move(impl));
    // app.get() stays valid after the unique_ptr is returned, because moving the pointer does not
    // move the App.
    if (const App::Impl& built = App::Impl::of(*app); built.automation) {
        g_signal_connect(built.web_context, "automation-started",
                         G_CALLBACK(on_automation_started), app.get());
    }
    return app;
}

// impl_ is declared before states_ and facilities_, so it is already set when they read from it.
// The back pointer is what create_windows and window_destroyed use to reach the App.
App::App(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)), states_(impl_->states), facilities_(impl_->facilities) {
    impl_->app = this;
}

App::~App() = default;

// The windows exist before the setup hook runs, so App::window already finds them inside setup.
void App::run(RunEventHook hook) {
    impl_->run_hook = std::move(hook);
    g_unix_signal_add(SIGINT, on_sigint, this);
    g_unix_signal_add(SIGTERM, on_sigterm, this);
    impl_->create_windows();
    if (impl_->setup) impl_->setup(*this);
    // gtk_main returns only when something quits the loop; that path still ends through exit(0).
    gtk_main();
    exit(0);
    _exit(0);  // exit() only returns off the main thread, which cannot happen here
}

void App::exit(int code) {
    // From another thread, the call re-posts itself with the same code, so the App must still be
    // alive when the main thread runs it.
    if (!on_main_thread()) {
        post_to_main([this, code] { exit(code); });
        return;
    }
    // The flag turns repeated or re-entrant calls into no-ops, so the run hook sees Exit only
    // once.
    if (impl_->exiting) return;
    impl_->exiting = true;
    if (impl_->run_hook) impl_->run_hook(*this, RunEvent{RunEvent::Kind::Exit, code});
    // The windows go first, so that the engine stores what the pages wrote.
    impl_->windows.clear();
    // _exit skips stdio flushing and atexit handlers, so buffered output is written here by hand.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

void App::emit(std::string event, Json payload) {
    // The payload is serialised on the main thread inside the task; nullopt as the target means
    // every window's subscriptions are considered.
    post_to_main([this, event = std::move(event), payload = std::move(payload)] {
        impl_->deliver(event, script_json(payload), std::nullopt);
    });
}

void App::emit(std::string event, JsonText payload) {
    post_to_main([this, event = std::move(event), payload = std::move(payload)] {
        // The JsonText is not parsed again; its text goes into the delivery script unchanged.
        impl_->deliver(event, payload.text(), std::nullopt);
    });
}

void App::emit_to(std::string window_label, std::string event, Json payload) {
    post_to_main([this, label = std::move(window_label), event = std::move(event),
                  payload = std::move(payload)] {
        impl_->deliver(event, script_json(payload), label);
    });
}

Window* App::window(std::string_view label) {
    // The transparent comparator std::less<> lets a string_view look up the map without building a
    // std::string.
    auto it = impl_->windows.find(label);
    return it == impl_->windows.end() ? nullptr : it->second.get();
}

std::optional<WindowState> App::window_state(std::string_view label) const {
    // Reads only state_cells, which build fills and nothing changes afterwards; an unknown label
    // gives nullopt.
    auto it = impl_->state_cells.find(label);
    if (it == impl_->state_cells.end()) return std::nullopt;
    return it->second->load();
}

const AppContext& App::context() const {
    return impl_->context;
}
const UrlOpener& App::url_opener() const {
    return impl_->url_opener;
}

void App::Impl::create_windows() {
    // Windows are created in configuration order, each sharing the state cell made for its label
    // in build.
    for (const auto& config : context.windows) {
        windows.emplace(config.label,
                        std::make_unique<Window>(*app, config, state_cells.at(config.label)));
    }
}

void App::Impl::window_destroyed(const std::string& label) {
    // The window object stays alive until the main loop is back, outside its own signal.
    auto it = windows.find(label);
    if (it == windows.end()) return;
    // The subscriptions are removed first, so deliver stops addressing this label.
    subscriptions.erase(label);
    // The empty task holds the last shared_ptr to the Window; it is deleted when the main loop
    // runs and destroys that task, not inside the signal that reported the destruction.
    std::shared_ptr<Window> gone(std::move(it->second));
    windows.erase(it);
    post_to_main([gone] {});
    // Closing the last window ends the application with code 0.
    if (windows.empty()) app->exit(0);
}

void App::Impl::deliver(std::string_view event, std::string_view payload,
                        const std::optional<std::string>& window_label) {
    for (auto& [label, window] : windows) {
        auto subs = subscriptions.find(label);
        if (subs == subscriptions.end()) continue;
        // reached holds the matches for this event and optional target; a window with none gets no
        // script, and each other window gets one script covering all its matches.
        const auto reached = subs->second.reached(event, window_label);
        if (!reached.empty()) window->run_script(delivery_script(event, payload, reached));
    }
}

}  // namespace zumi
