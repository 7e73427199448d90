#pragma once
// The client's tray icon: the tooltip "Zumi Store" and a menu of two entries, "Ouvrir Zumi Store"
// and "Quitter". Linux tray icons report no clicks on the icon itself, so the menu's first entry
// is the only way to bring the window back from the tray.

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/config.hpp"
#include "shell/facilities/tray.hpp"

namespace zumi {

inline constexpr std::string_view kTrayTooltip = "Zumi Store";
inline constexpr std::string_view kTrayNoFacility = "no tray on this desktop";

// The icon's description, with the application's default window icons as its pictures.
shell::TraySpec client_tray_spec(const std::vector<Icon>& pictures);

// Creates the icon through `tray` (null: no tray facility); an error names why it could not.
[[nodiscard]] std::expected<std::unique_ptr<shell::TrayIcon>, std::string> create_client_tray_icon(
    shell::Tray* tray, const std::vector<Icon>& pictures, shell::TrayMenuHandler on_menu);

}  // namespace zumi
