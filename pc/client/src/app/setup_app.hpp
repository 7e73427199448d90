#pragma once
// The setup hook: runs once on the main loop's thread when the loop is ready. It loads the
// download limit, builds the tray icon and, only with it, the close-to-tray setting, then starts
// the background tasks.

#include <functional>
#include <memory>

#include "common/files/known_folders.hpp"
#include "shell/app.hpp"
#include "shell/facilities/tray.hpp"

namespace zumi {

inline constexpr std::string_view kTrayUnavailableLine = "Zone de notification indisponible : ";

struct ClientSetup {
    shell::TrayMenuHandler on_tray_menu;
    // Keeps the tray icon for the life of the application (the icon goes with its handle).
    std::function<void(std::unique_ptr<shell::TrayIcon>)> keep_tray_icon;
    std::function<void(App&)> start_background_tasks;
    Environment env = process_environment;  // locates the settings files
};

// Registers DownloadRate, then (when the tray icon could be made) CloseToTraySetting; a tray
// that cannot be made writes "Zone de notification indisponible : " and the reason to standard
// error. The background tasks start in every case.
void setup_app(App& app, const ClientSetup& setup);

}  // namespace zumi
