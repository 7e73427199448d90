#pragma once
// Where the client is installed and where its shortcuts go, computed anew at every use.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/installer_folders.hpp"

namespace zumi::installer {

// Local application data (else the private temporary folder) joined with "Programs" and
// "Zumi Store". None only when neither folder can be resolved.
std::optional<std::filesystem::path> install_dir(const platform::InstallerFolders& folders);

struct ShortcutPath {
    enum class Kind { start_menu, desktop };
    Kind kind;
    std::filesystem::path path;  // a folder joined with "Zumi Store.lnk"
};

// The Start Menu shortcut, then the Desktop shortcut; a shortcut whose folder cannot be
// resolved is left out.
std::vector<ShortcutPath> shortcut_paths(const platform::InstallerFolders& folders);

}  // namespace zumi::installer
