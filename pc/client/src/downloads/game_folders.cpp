/*
 * Searches the installation folders in list order and returns the first whose folder for the slug
 * holds a manifest that read_manifest accepts, together with that manifest.
 */
#include "client/src/downloads/game_folders.hpp"

namespace zumi {

std::optional<InstalledGame> find_installed_folder(const FolderList& folders,
                                                   std::string_view slug) {
    for (const std::string& folder : folders) {
        if (auto manifest = read_manifest(std::filesystem::path(folder) / slug)) {
            return InstalledGame{folder, std::move(*manifest)};
        }
    }
    return std::nullopt;
}

}  // namespace zumi
