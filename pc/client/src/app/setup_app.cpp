/*
 * Registers the download rate, then builds the tray icon and, only when that succeeds, the
 * close-to-tray setting; the background tasks start last in both cases.
 */
#include "client/src/app/setup_app.hpp"

#include <cstdio>

#include "client/src/downloads/download_rate.hpp"
#include "client/src/app/tray_icon.hpp"
#include "client/src/app/tray_setting.hpp"

namespace zumi {

void setup_app(App& app, const ClientSetup& setup) {
    app.manage(load_download_rate(setup.env));

    auto icon = create_client_tray_icon(app.facility<shell::Tray>(), app.context().default_icons,
                                        setup.on_tray_menu);
    if (icon) {
        setup.keep_tray_icon(std::move(*icon));
        app.manage(load_close_to_tray(setup.env));
    } else {
        // A failed icon is only reported on standard error, and setup goes on without a tray or
        // its setting.
        std::string line = std::string(kTrayUnavailableLine) + icon.error() + "\n";
        std::fputs(line.c_str(), stderr);
    }

    setup.start_background_tasks(app);
}

}  // namespace zumi
