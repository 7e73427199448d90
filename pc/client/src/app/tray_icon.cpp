/*
 * Builds the tray icon's description from the application identifier, the tooltip, two menu
 * entries and the given pictures, then asks the tray facility to create the icon, turning a
 * missing facility into an error text.
 */
#include "client/src/app/tray_icon.hpp"

#include "client/config/app_identity.hpp"
#include "client/src/app/window_behaviour.hpp"

namespace zumi {

shell::TraySpec client_tray_spec(const std::vector<Icon>& pictures) {
    return shell::TraySpec{
        .id = std::string(kApplicationIdentifier),
        .tooltip = std::string(kTrayTooltip),
        .menu = {{std::string(kTrayOpenItem), "Ouvrir Zumi Store"},
                 {std::string(kTrayQuitItem), "Quitter"}},
        .icons = pictures,
    };
}

std::expected<std::unique_ptr<shell::TrayIcon>, std::string> create_client_tray_icon(
    shell::Tray* tray, const std::vector<Icon>& pictures, shell::TrayMenuHandler on_menu) {
    // A null tray means no facility, so the fixed reason text is returned without any call.
    if (tray == nullptr) return std::unexpected(std::string(kTrayNoFacility));
    return tray->create_icon(client_tray_spec(pictures), std::move(on_menu));
}

}  // namespace zumi
