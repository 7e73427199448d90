#pragma once
// Where an installed game lies: the searches over the install-folder list.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/downloads/folders.hpp"
#include "client/src/archive/manifest.hpp"

namespace zumi {

struct InstalledGame {
    std::filesystem::path installation_folder;
    Manifest manifest;
};

// The first installation folder, in list order, whose folder for `slug` holds a readable install
// marker, with that marker; nothing when the game is installed nowhere.
std::optional<InstalledGame> find_installed_folder(const FolderList& folders,
                                                   std::string_view slug);

}  // namespace zumi
