/*
 * Derives the install folder and the shortcut files from the folders that `InstallerFolders`
 * resolves. Nothing is cached, so each call asks the folders again.
 */
#include "installer/src/install_paths.hpp"

#include "installer/src/installer_identity.hpp"

namespace zumi::installer {

std::optional<std::filesystem::path> install_dir(const platform::InstallerFolders& folders) {
    auto base = folders.local_app_data();
    if (!base) base = folders.temp();
    if (!base) return std::nullopt;
    return *base / "Programs" / client_product_name;
}

std::vector<ShortcutPath> shortcut_paths(const platform::InstallerFolders& folders) {
    std::vector<ShortcutPath> paths;
    // Pushed before the Desktop entry, so the Start Menu shortcut always comes first when both
    // folders resolve.
    if (auto start_menu = folders.start_menu_programs()) {
        paths.push_back({ShortcutPath::Kind::start_menu, *start_menu / shortcut_file_name});
    }
    if (auto desktop = folders.desktop()) {
        paths.push_back({ShortcutPath::Kind::desktop, *desktop / shortcut_file_name});
    }
    return paths;
}

}  // namespace zumi::installer
