/*
 * Assembles the installer's AppContext from fixed pieces: the window description, the command
 * grant, the identity and package strings, and the client's icons, over the page tables passed in.
 * Each call builds fresh values. installer_main calls it once, on the context thread, before the
 * builder consumes it.
 */
#include "installer/src/installer_context.hpp"

#include "client/config/app_icon.hpp"
#include "installer/src/installer_identity.hpp"
#include "shell/core_permissions.hpp"
#include "shell/png_icon.hpp"

namespace zumi::installer {

WindowConfig installer_window() {
    WindowConfig window;
    window.title = "Installation de Zumi Store";
    window.width = 460;
    window.height = 580;
    window.center = true;
    window.decorations = false;
    window.resizable = false;
    window.maximizable = false;
    return window;
}

Grant installer_grant() {
    Grant grant;
    grant.commands = core_default_commands();
    // Appended after the core defaults without any de-duplication. These three let the page close,
    // minimize and drag the frameless window.
    for (const char* command : {"close", "minimize", "start_dragging"}) {
        grant.commands.push_back(shell_command("window", command));
    }
    return grant;
}

AppContext installer_context(AssetTable assets) {
    AppContext context;
    // The installer's own name, version and identifier, not the client's.
    context.identity = {std::string(product_name), std::string(version),
                        std::string(application_identifier)};
    context.windows = {installer_window()};
    context.assets = assets;
    context.grant = installer_grant();
    context.package = {std::string(package_name), std::string(package_description)};
    // The client's pictures; one that cannot be decoded is left out.
    context.default_icons = icons_from_pngs(client::app_icon_pngs());
    context.global_api = true;
    return context;
}

}  // namespace zumi::installer
