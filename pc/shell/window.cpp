/*
 * Builds one GTK top-level window around one WebKit view and routes their signals through
 * WindowSignals. The handlers mirror visibility, focus, minimised and maximised state into a
 * WindowStateCell that other threads read. The view loads the app's start page and gets a
 * transport script carrying a per-window random token; it may navigate only within the app origin,
 * and new windows go to the URL opener. Size changes reach the app's window hooks and the page as
 * resize events. Under Wayland, minimising and raising work through focus tracking and mapping the
 * window anew.
 */
#include "shell/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "common/bytes/hex.hpp"
#include "common/bytes/random_bytes.hpp"
#include "shell/app_impl.hpp"
#include "shell/call_gate.hpp"
#include "shell/icon_pixbuf.hpp"
#include "shell/wayland_compositor.hpp"

namespace zumi {

namespace {

// The token is the hex form of 24 random bytes; without a random source fatal is called, so no
// window is built without a token.
std::string random_token() {
    auto bytes = random_bytes(24);
    if (!bytes) fatal("no random source for the page's call token");
    return to_hex(*bytes);
}

// A null URI counts as not the app's.
bool is_app_uri(const char* uri) {
    return uri && is_app_address(uri);
}

// Only lower-case http and https prefixes count; any other scheme is not a web address here.
bool is_web_uri(std::string_view uri) {
    return uri.starts_with("http://") || uri.starts_with("https://");
}

// Joins the configured url to the app origin with exactly one slash: "index.html" and
// "/index.html" both give the origin followed by "/index.html".
std::string start_uri(const std::string& url) {
    return std::string(app_origin) + (url.starts_with("/") ? "" : "/") + url;
}

// Scales each 0–255 channel to GDK's 0.0–1.0 range, e.g. 51 becomes 0.2.
GdkRGBA to_gdk(const Rgba& c) {
    return GdkRGBA{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
}

// Every picture of the set: the desktop takes the size it draws (title bar, task switcher...).
void set_icons(GtkWindow* window, const std::vector<Icon>& icons) {
    // Icons that yield no pixbuf are skipped; if none yields one, the window keeps its default
    // icon. GTK takes its own references to the list it is given, so the local list and its pixbuf
    // references are released right after.
    GList* pictures = nullptr;
    for (const Icon& icon : icons) {
        if (GdkPixbuf* pixbuf = pixbuf_over(icon)) pictures = g_list_append(pictures, pixbuf);
    }
    if (pictures == nullptr) return;
    gtk_window_set_icon_list(window, pictures);
    g_list_free_full(pictures, g_object_unref);
}

// Whether the window shows its own size: neither maximised, full screen, tiled nor minimised.
bool shows_normal_size(GtkWidget* window) {
    // Before the widget is realised it has no GdkWindow, which counts as not normal size, so a
    // pending maximise waits for a later configure.
    GdkWindow* surface = gtk_widget_get_window(window);
    if (surface == nullptr) return false;
    constexpr int fixed = GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED |
                          GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED;
    return (gdk_window_get_state(surface) & fixed) == 0;
}

}  // namespace

WindowState WindowStateCell::load() const {
    // One atomic read, so the four flags returned were all stored together at one moment.
    const auto b = bits_.load();
    return {(b & visible_bit) != 0, (b & focused_bit) != 0, (b & minimized_bit) != 0,
            (b & maximized_bit) != 0};
}

void WindowStateCell::set(std::uint8_t bit, bool on) {
    // fetch_or and fetch_and change only the one bit, so concurrent setters of other bits lose
    // nothing. ~bit promotes to int, hence the cast back: ~4 becomes 0xFB, which clears only the
    // minimised bit.
    if (on)
        bits_.fetch_or(bit);
    else
        bits_.fetch_and(static_cast<std::uint8_t>(~bit));
}

// GTK and WebKit signal handlers of a window.
struct WindowSignals {
    // Returning TRUE stops GTK's default destroy; request_close decides whether the window goes.
    static gboolean delete_event(GtkWidget*, GdkEvent*, Window* w) {
        w->request_close();
        return TRUE;
    }

    // destroyed_ makes a repeat a no-op. The widget pointers are cleared so that every later call
    // on this Window sees no widget and does nothing.
    static void destroy(GtkWidget*, Window* w) {
        if (w->destroyed_) return;
        w->destroyed_ = true;
        w->window_ = nullptr;
        w->view_ = nullptr;
        w->state_->set_visible(false);
        App::Impl::of(w->app_).window_destroyed(w->label());
    }

    static gboolean configure(GtkWidget* widget, GdkEventConfigure*, Window* w) {
        // A maximise postponed by map_anew_on_wayland happens only once the surface is shown at
        // its own size, so GDK records that size to restore to.
        if (w->maximize_when_shown_ && shows_normal_size(widget)) {
            w->maximize_when_shown_ = false;
            gtk_window_maximize(GTK_WINDOW(widget));
        }
        const Size now = w->size();
        // Configure also fires for moves; only a real size change against last_size_ is reported.
        if (now.width != w->last_size_.width || now.height != w->last_size_.height) {
            w->report_resize();
        }
        return FALSE;
    }

    static gboolean state_changed(GtkWidget* widget, GdkEventWindowState* e, Window* w) {
        const auto st = e->new_window_state;
        const bool wayland = on_wayland(widget);
        // Under Wayland the minimised flag is left to the keyboard tracking, since reading the
        // iconified bit here would clear it on every state event.
        if (!wayland) w->state_->set_minimized((st & GDK_WINDOW_STATE_ICONIFIED) != 0);
        w->state_->set_maximized((st & GDK_WINDOW_STATE_MAXIMIZED) != 0);
        // Focus is taken only when this event changed it, so other state events do not overwrite
        // focus set by focus_in or focus_out.
        if (e->changed_mask & GDK_WINDOW_STATE_FOCUSED) {
            const bool focused = (st & GDK_WINDOW_STATE_FOCUSED) != 0;
            w->state_->set_focused(focused);
            if (wayland) w->keyboard_changed_on_wayland(focused);
        }
        // Minimising or maximising is reported as a resize even when the size did not change, so
        // hooks and the page see the new state.
        if (e->changed_mask & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED)) {
            w->report_resize();
        }
        return FALSE;
    }

    static gboolean focus_in(GtkWidget* widget, GdkEvent*, Window* w) {
        // Focus events and window-state events both feed the Wayland tracking; a repeat does no
        // harm, because set_minimized_on_wayland ignores unchanged values.
        w->state_->set_focused(true);
        if (on_wayland(widget)) w->keyboard_changed_on_wayland(true);
        return FALSE;
    }

    static gboolean focus_out(GtkWidget* widget, GdkEvent*, Window* w) {
        w->state_->set_focused(false);
        if (on_wayland(widget)) w->keyboard_changed_on_wayland(false);
        return FALSE;
    }

    // A key or a button pressed in the window: the user sees it, whatever became of a request
    // to minimise it.
    static gboolean pressed(GtkWidget*, GdkEvent*, Window* w) {
        w->minimize_requested_ = false;
        // Returning FALSE lets the press reach the page as usual.
        return FALSE;
    }

    static void shown(GtkWidget*, Window* w) { w->state_->set_visible(true); }
    static void hidden(GtkWidget*, Window* w) { w->state_->set_visible(false); }

    // Responses fall through to WebKit's default handling. New-window actions are handed to
    // open_elsewhere and refused here. Every other navigation is allowed only to app URIs and the
    // two about: pages. Returning TRUE tells WebKit the decision is made.
    static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, Window* w) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string_view target = uri ? uri : "";
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            w->open_elsewhere(target);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // The page never leaves the app origin: no remote page, no dropped file, no data URL.
        if (is_app_uri(uri) || target == "about:blank" || target == "about:srcdoc") {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }

    // window.open(): no view is ever created.
    static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, Window* w) {
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        w->open_elsewhere(uri ? uri : "");
        // Returning null means WebKit creates no view; the address still goes to open_elsewhere.
        return nullptr;
    }

    static gboolean script_dialog(WebKitWebView*, WebKitScriptDialog*, Window*) {
        return TRUE;  // alert, confirm and prompt show nothing
    }

    // Subscriptions are erased at commit, when the new document replaces the old, not when loading
    // starts.
    static void load_changed(WebKitWebView*, WebKitLoadEvent event, Window* w) {
        // A new document starts without subscriptions: the old page's handlers are gone.
        if (event == WEBKIT_LOAD_COMMITTED) App::Impl::of(w->app_).subscriptions.erase(w->label());
    }

    static void view_close(WebKitWebView*, Window* w) {
        // When the page's view asks to close, the whole window is destroyed directly, without
        // running the CloseRequested hooks.
        if (w->window_) gtk_widget_destroy(w->window_);
    }
};

Window::Window(App& app, WindowConfig config, std::shared_ptr<WindowStateCell> state)
    : app_(app), config_(std::move(config)), state_(std::move(state)), token_(random_token()) {
    // token_ is initialised in the member list before build runs, so build can inject it into the
    // transport script.
    build();
}

Window::~Window() {
    // With window_ null the widget is already destroyed and nothing here runs. Otherwise the
    // handlers are disconnected first, so the destroy handler cannot run against this object while
    // it is torn down; content_ is unreffed last.
    if (!window_) return;
    g_signal_handlers_disconnect_by_data(window_, this);
    if (view_) g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(content_, this);
    destroyed_ = true;
    gtk_widget_destroy(window_);
    g_object_unref(content_);
}

void Window::build() {
    App::Impl& impl = App::Impl::of(app_);
    // The content manager carries the message handler named "zumi", which connect_signals listens
    // on under the same name.
    content_ = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, "zumi",
                                                                           nullptr);
    const std::string script = transport_script(token_, config_.label, impl.context.global_api);
    const std::string allowed = std::string(app_origin) + "/*";
    // WebKit reads the allow list up to its null entry.
    const char* allow_list[] = {allowed.c_str(), nullptr};
    // The transport script runs at document start in the top frame, and only on pages matching the
    // app origin. It therefore exists before any page script runs, and never on other pages.
    WebKitUserScript* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(content_, user_script);
    webkit_user_script_unref(user_script);

    WebKitSettings* settings = webkit_settings_new();
    // window.open() needs no click: its web addresses go to the system browser, which is what
    // the page's open-in-browser fallback relies on; no window is ever opened.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
#ifndef NDEBUG
    webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
    impl.drawing_mode->apply(settings);
    // The view shares the app's web context and is marked as controlled by automation when the app
    // runs under automation.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", impl.web_context,
                                         "user-content-manager", content_, "settings", settings,
                                         "is-controlled-by-automation",
                                         impl.automation ? TRUE : FALSE, nullptr));
    // The view keeps the settings, so this reference can go.
    g_object_unref(settings);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* win = GTK_WINDOW(window_);
    gtk_window_set_title(win, config_.title.c_str());
    gtk_window_set_default_size(win, config_.width, config_.height);
    // Minimum size hints are set only when at least one minimum is configured; a missing one then
    // defaults to 0.
    if (config_.min_width || config_.min_height) {
        GdkGeometry hints{};
        hints.min_width = config_.min_width.value_or(0);
        hints.min_height = config_.min_height.value_or(0);
        gtk_window_set_geometry_hints(win, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_decorated(win, config_.decorations);
    gtk_window_set_resizable(win, config_.resizable);
    if (config_.center) gtk_window_set_position(win, GTK_WIN_POS_CENTER);
    set_icons(win, impl.context.default_icons);
    apply_background();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // Signals are connected before the load and the present, so the first configure, state and
    // load events are caught.
    connect_signals();
    // last_size_ starts at the configured size, so the first configure reports a resize only if
    // the desktop gave another size.
    last_size_ = {config_.width, config_.height};
    webkit_web_view_load_uri(view_, start_uri(config_.url).c_str());
    gtk_widget_show(GTK_WIDGET(view_));
    // A window configured as hidden is built but not presented until show or bring_forward.
    if (config_.visible) gtk_window_present(win);
}

// The colour is set on the view and, as CSS, on the window, so the area around or before the page
// matches it. With no colour configured, both keep their defaults.
void Window::apply_background() {
    if (!config_.background_color) return;
    const GdkRGBA color = to_gdk(*config_.background_color);
    webkit_web_view_set_background_color(view_, &color);
    char* rgba = gdk_rgba_to_string(&color);
    const std::string css = std::string("window { background-color: ") + rgba + "; }";
    g_free(rgba);
    GtkCssProvider* provider = gtk_css_provider_new();
    // A length of -1 means the CSS string is read up to its terminating null.
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context keeps its own reference to the provider.
    g_object_unref(provider);
}

// Every handler is connected with this as its data, so the destructor can disconnect them all by
// data alone.
void Window::connect_signals() {
    using S = WindowSignals;
    g_signal_connect(window_, "delete-event", G_CALLBACK(S::delete_event), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(S::destroy), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(S::configure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(S::state_changed), this);
    g_signal_connect(window_, "focus-in-event", G_CALLBACK(S::focus_in), this);
    g_signal_connect(window_, "focus-out-event", G_CALLBACK(S::focus_out), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(S::pressed), this);
    g_signal_connect(window_, "button-press-event", G_CALLBACK(S::pressed), this);
    g_signal_connect(window_, "show", G_CALLBACK(S::shown), this);
    g_signal_connect(window_, "hide", G_CALLBACK(S::hidden), this);
    g_signal_connect(content_, "script-message-with-reply-received::zumi", G_CALLBACK(on_page_call),
                     this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(S::decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(S::create), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(S::script_dialog), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(S::load_changed), this);
    g_signal_connect(view_, "close", G_CALLBACK(S::view_close), this);
}

// Falls back to last_size_ once the widget is gone.
Size Window::size() const {
    Size s = last_size_;
    if (window_) gtk_window_get_size(GTK_WINDOW(window_), &s.width, &s.height);
    return s;
}

void Window::report_resize() {
    // last_size_ is updated before the hooks run, so a configure repeating the same size does not
    // report again. The hooks run first; then the page gets width and height.
    last_size_ = size();
    WindowEvent event(WindowEvent::Kind::Resized, last_size_);
    for (auto& hook : App::Impl::of(app_).window_hooks) hook(app_, *this, event);
    app_.emit_to(label(), resize_event,
                 {{"width", last_size_.width}, {"height", last_size_.height}});
}

// Wayland reports no minimised state, and a compositor may ignore the request (a tiling one has
// no such state). The window counts as minimised once the compositor takes the keyboard from it
// after the program's request, until it gets the keyboard again or the program maps it anew.
void Window::keyboard_changed_on_wayland(bool has_keyboard) {
    // Trace: minimize() while focused sets minimize_requested_; the focus loss that follows marks
    // the window minimised and reports it; the next focus gain clears it. A focus loss with no
    // request changes nothing.
    if (has_keyboard) {
        minimize_requested_ = false;
        set_minimized_on_wayland(false);
    } else if (minimize_requested_) {
        minimize_requested_ = false;
        set_minimized_on_wayland(true);
    }
}

void Window::set_minimized_on_wayland(bool minimized) {
    // Only real changes are stored and reported, so repeated focus events cause no extra resize
    // events.
    if (state().minimized == minimized) return;
    state_->set_minimized(minimized);
    report_resize();
}

// A window is raised only with the compositor's leave, which mutter and KWin refuse to a window
// without the keyboard; a window mapped anew is placed and focused by every compositor. A window
// GTK maps maximised has no size of its own to go back to (the compositor's restore leaves the
// size to the client, and GDK keeps the maximised one): it is mapped at its own size and maximised
// at its first configure, so that GDK keeps that size to restore.
void Window::map_anew_on_wayland() {
    GtkWindow* win = GTK_WINDOW(window_);
    const bool maximized = state().maximized;
    minimize_requested_ = false;
    // Hiding and showing makes the compositor map and focus the window anew. Unmaximising in
    // between lets it map at its own size, and maximize_when_shown_ makes the configure handler
    // maximise it again.
    gtk_widget_hide(window_);
    if (maximized) gtk_window_unmaximize(win);
    maximize_when_shown_ = maximized;
    gtk_widget_show(window_);
    set_minimized_on_wayland(false);
}

void Window::request_close() {
    WindowEvent event(WindowEvent::Kind::CloseRequested, size());
    for (auto& hook : App::Impl::of(app_).window_hooks) hook(app_, *this, event);
    // window_ is checked again because it is null once the widget has been destroyed.
    if (!event.close_prevented() && window_) gtk_widget_destroy(window_);
}

// The opener's result is discarded; with no opener set, the address is dropped too.
void Window::open_elsewhere(std::string_view uri) {
    // Web addresses go to the system browser; everything else is dropped.
    if (is_web_uri(uri) && app_.url_opener()) (void)app_.url_opener()(uri);
}

void Window::show() {
    if (window_) gtk_widget_show(window_);
}
void Window::hide() {
    if (window_) gtk_widget_hide(window_);
}
void Window::minimize() {
    if (!window_) return;
    gtk_window_iconify(GTK_WINDOW(window_));
    // Only a request made while focused is tracked: an unfocused window loses no keyboard, so
    // nothing would later mark it minimised.
    if (on_wayland(window_)) minimize_requested_ = state().focused;
}
void Window::bring_forward() {
    if (!window_) return;
    // Outside Wayland, show, deiconify and present are applied directly.
    if (!on_wayland(window_)) {
        gtk_widget_show(window_);
        gtk_window_deiconify(GTK_WINDOW(window_));
        gtk_window_present(GTK_WINDOW(window_));
        return;
    }
    const WindowState now = state();
    // A window already visible, focused and not minimised is left alone; any other window is
    // mapped anew.
    if (now.visible && now.focused && !now.minimized) return;
    map_anew_on_wayland();
}
void Window::focus() {
    if (window_) gtk_window_present(GTK_WINDOW(window_));
}

void Window::toggle_maximize() {
    // Does nothing for windows configured as not resizable or not maximizable.
    if (!window_ || !config_.resizable || !config_.maximizable) return;
    if (state().maximized)
        gtk_window_unmaximize(GTK_WINDOW(window_));
    else
        gtk_window_maximize(GTK_WINDOW(window_));
}

void Window::start_dragging() {
    if (!window_) return;
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return;
    int x = 0, y = 0;
    // The drag starts from the pointer's current position with button 1, at the current time.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
}

void Window::run_script(const std::string& script) {
    // Scripts run only on the app's own page; with no callback given, the result is not collected.
    if (!shows_app_page()) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

GtkWindow* Window::gtk_window() const {
    return window_ ? GTK_WINDOW(window_) : nullptr;
}

bool Window::shows_app_page() const {
    // False while the view has no URI, and after the view is gone.
    return view_ && is_app_uri(webkit_web_view_get_uri(view_));
}

}  // namespace zumi
