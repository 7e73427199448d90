#include "client/src/app/tray_icon.hpp"

#include "client/config/app_identity.hpp"
#include "client/src/app/window_behaviour.hpp"

namespace zumi {

shell::TraySpec client_tray_spec(const std::optional<Icon>& picture) {
    return shell::TraySpec{
        .id = std::string(kApplicationIdentifier),
        .tooltip = std::string(kTrayTooltip),
        .menu = {{std::string(kTrayOpenItem), "Ouvrir Zumi Store"},
                 {std::string(kTrayQuitItem), "Quitter"}},
        .icon = picture,
    };
}

std::expected<std::unique_ptr<shell::TrayIcon>, std::string> create_client_tray_icon(
    shell::Tray* tray, const std::optional<Icon>& picture, shell::TrayMenuHandler on_menu) {
    if (tray == nullptr) return std::unexpected(std::string(kTrayNoFacility));
    return tray->create_icon(client_tray_spec(picture), std::move(on_menu));
}

}  // namespace zumi
