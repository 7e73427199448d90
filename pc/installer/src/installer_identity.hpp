#pragma once
// Who the installer is and the names of what it installs.

#include <string_view>

namespace zumi::installer {

inline constexpr std::string_view product_name = "Installer Zumi Store";
inline constexpr std::string_view version = "0.1.0";
// Names the folders where the shell keeps the installer window's engine data, which the
// clean-up at exit removes: one path component of its own, never the client's identifier.
inline constexpr std::string_view application_identifier = "mg.zumistore.setup";
inline constexpr std::string_view package_name = "zumi-store-setup";
inline constexpr std::string_view package_description = "Installateur de Zumi Store pour Windows";

// What it installs.
inline constexpr std::string_view client_product_name = "Zumi Store";
inline constexpr std::string_view client_file_name = "Zumi Store.exe";
inline constexpr std::string_view uninstaller_file_name = "uninstall.exe";
inline constexpr std::string_view shortcut_file_name = "Zumi Store.lnk";

// The argument with which the uninstall entry starts the copied installer.
inline constexpr std::string_view uninstall_switch = "--uninstall";

}  // namespace zumi::installer
