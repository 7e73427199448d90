#include "installer/src/installer_context.hpp"

#include "installer/src/installer_identity.hpp"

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

AppContext installer_context(AssetTable assets) {
    AppContext context;
    context.identity = {std::string(product_name), std::string(version),
                        std::string(application_identifier)};
    context.windows = {installer_window()};
    context.assets = assets;
    context.grant.commands = {"plugin:event|listen", "plugin:event|unlisten",
                              "plugin:window|close", "plugin:window|minimize",
                              "plugin:window|start_dragging"};
    // The page carries no copy of the shell's page-side library: it takes the injected one.
    context.global_api = true;
    return context;
}

}  // namespace zumi::installer
