/*
 * Builds the client's fixed application configuration. client_window fills the single window
 * record from the product constants and the engine argument line. client_context then gathers into
 * one AppContext the identity, that window, the caller's asset table, the grant from client_grant,
 * the package record and the icon set decoded from the embedded PNGs.
 */
#include "client/config/client_context.hpp"

#include "client/config/app_icon.hpp"
#include "client/config/product.hpp"
#include "client/config/app_identity.hpp"
#include "shell/png_icon.hpp"

namespace zumi::client {

WindowConfig client_window() {
    WindowConfig window;
    window.label = std::string(main_window_label);
    window.url = "index.html";
    window.title = std::string(product_name);
    window.width = 1440;
    window.height = 900;
    window.min_width = 1100;
    window.min_height = 680;
    window.center = true;
    window.decorations = false;
    window.resizable = true;
    window.maximizable = true;
    window.visible = true;
    // Alpha 255 makes the window's background colour fully opaque.
    window.background_color = Rgba{7, 9, 15, 255};
    window.additional_browser_args = std::string(browser_args);
    return window;
}

AppContext client_context(AssetTable assets) {
    AppContext context;
    context.identity = {std::string(product_name), std::string(product_version),
                        std::string(kApplicationIdentifier)};
    // The only window is the one client_window builds, so the grant's window label and this
    // window's label both come from main_window_label.
    context.windows = {client_window()};
    context.assets = assets;
    context.grant = client_grant();
    context.package = {std::string(package_name), std::string(package_description)};
    // The window's and the tray's pictures; one that cannot be decoded is left out.
    context.default_icons = icons_from_pngs(app_icon_pngs());
    // The page carries its own copy of the page-side library.
    context.global_api = false;
    return context;
}

}  // namespace zumi::client
