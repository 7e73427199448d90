// A small program on the shell for the end-to-end tests of the desktop facilities: it wires the
// real tray, notifications and opener into an application whose page reaches them through a
// few commands, and lets WebKitWebDriver drive its window.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "shell/facilities/ayatana_tray.hpp"
#include "shell/facilities/gio_opener.hpp"
#include "shell/facilities/libnotify_notifications.hpp"
#include "shell/facilities/webkit_suspension.hpp"
#include "shell/window.hpp"

namespace zumi {
AssetTable facility_probe_assets();

namespace {

constexpr const char* kProductName = "Zumi Facility Probe";

AppContext probe_context() {
    AppContext context;
    context.identity = {kProductName, "0.1.0", "mg.zumi.facility-probe"};
    WindowConfig window;
    window.title = "Sonde";
    context.windows = {window};
    context.assets = facility_probe_assets();
    // The "main" grant allows the two plugin commands and URL patterns for the same four schemes
    // that the opener scope accepts.
    context.grant = Grant{"main",
                          {"plugin:opener|open_url", "plugin:window|minimize"},
                          {"mailto:*", "tel:*", "http://*", "https://*"}};
    return context;
}

// What the page can ask of the probe, and what the tray has told it.
class Probe {
  public:
    // Both facilities are held by shared pointers, so the builder and the probe's own command
    // handler reach the same instances.
    Probe()
        : notifications_(
              std::make_shared<shell::LibnotifyNotifications>(kProductName, post_to_main)),
          opener_(std::make_shared<shell::GioOpener>()) {}

    void wire(AppBuilder& builder) {
        builder.facility<shell::DesktopNotifications>(notifications_);
        builder.facility<shell::Opener>(opener_);
        builder.url_opener(
            [opener = opener_](std::string_view url) { return opener->open_url(url); });
        builder.allow_automation(true);
        // These callbacks capture this. main declares the probe before the app, so the probe
        // outlives every callback.
        builder.setup([this](App& app) { create_tray(app); });
        builder.command_handler([this](const Invocation& call) { return handle(call); });
    }

  private:
    void create_tray(App&) {
        shell::AyatanaTray tray;
        // The single 1x1 picture makes IconFolder write one "1x1" size folder plus the copy at the
        // folder's top.
        auto icon =
            tray.create_icon({.id = "mg.zumi.facility-probe",
                              .tooltip = kProductName,
                              .menu = {{"tray-open", "Ouvrir la sonde"}, {"tray-quit", "Quitter"}},
                              .icons = {Icon{.width = 1, .height = 1, .rgba = {7, 9, 15, 255}}}},
                             [this](const std::string& id) { tray_chosen_.push_back(id); });
        // A missing tray does not stop the probe. The error is printed and kept so that probe_tray
        // can report it.
        if (icon) {
            tray_icon_ = std::move(*icon);
        } else {
            tray_error_ = icon.error();
            std::fprintf(stderr, "Zone de notification indisponible : %s\n", tray_error_.c_str());
        }
    }

    // Returns true for the five probe commands, each answered through resolve or reject, and false
    // for any other command.
    bool handle(const Invocation& call) {
        const Json& args = call.args();
        if (call.command() == "probe_notify") {
            notifications_->show(args.value("title", ""), args.value("body", ""));
            call.resolve(nullptr);
        } else if (call.command() == "probe_open") {
            auto opened = opener_->open_url(args.value("url", ""));
            if (opened)
                call.resolve(nullptr);
            else
                call.reject(opened.error());
        } else if (call.command() == "probe_tray") {
            call.resolve(Json{{"available", tray_icon_ != nullptr},
                              {"error", tray_error_},
                              {"chosen", tray_chosen_}});
        } else if (call.command() == "probe_suspend") {
            Window* window = call.app().window("main");
            // The comma expression rejects the call and still returns true, since the command was
            // recognised.
            if (!window) return call.reject("no main window"), true;
            // The suspension is created on the first probe_suspend, for the main window's web view
            // at that time, and reused afterwards.
            if (!suspension_)
                suspension_ = std::make_unique<shell::WebKitSuspension>(window->web_view());
            // Without a "suspended" argument, the call asks for a resume.
            suspension_->set_suspended(args.value("suspended", false));
            // The counts accumulate over every probe_suspend call, not just this one.
            call.resolve(Json{{"suspends", suspension_->suspend_count()},
                              {"resumes", suspension_->resume_count()}});
        } else if (call.command() == "probe_window_state") {
            const auto state = call.app().window_state("main");
            // Answers null when window_state has nothing for "main".
            call.resolve(state ? Json{{"visible", state->visible},
                                      {"focused", state->focused},
                                      {"minimized", state->minimized}}
                               : Json(nullptr));
        } else {
            return false;
        }
        return true;
    }

    std::shared_ptr<shell::LibnotifyNotifications> notifications_;
    std::shared_ptr<shell::GioOpener> opener_;
    std::unique_ptr<shell::TrayIcon> tray_icon_;
    std::string tray_error_;
    std::vector<std::string> tray_chosen_;
    std::unique_ptr<shell::WebKitSuspension> suspension_;
};

}  // namespace
}  // namespace zumi

// A failed build prints its message and exits with 1. Otherwise the app runs, and main returns 0
// when run returns.
int main() {
    zumi::Probe probe;
    zumi::AppBuilder builder;
    probe.wire(builder);
    auto app = builder.build(zumi::probe_context());
    if (!app) {
        std::fprintf(stderr, "%s\n", app.error().c_str());
        return 1;
    }
    (*app)->run();
}
