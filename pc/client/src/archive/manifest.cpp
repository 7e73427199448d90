/*
 * Maps the install marker to and from JSON with both version and launch required. It reads the
 * marker from a game folder only when that path is a real folder and the file fits
 * kManifestMaxBytes.
 */
#include "client/src/archive/manifest.hpp"

#include <sys/stat.h>

#include "common/files/text_file.hpp"
#include "common/json/record.hpp"

template <>
struct zumi::json::Fields<zumi::Manifest> {
    static constexpr std::tuple list{required("version", &Manifest::version),
                                     required("launch", &Manifest::launch)};
};

namespace zumi {

std::string manifest_to_json(const Manifest& manifest) {
    return json::write(manifest);
}

bool fits_marker_file(const Manifest& manifest) {
    return manifest_to_json(manifest).size() <= kManifestMaxBytes;
}

std::optional<Manifest> read_manifest(const std::filesystem::path& game_folder) {
    struct stat info {};
    // lstat does not follow links, so a link to a folder yields no manifest.
    if (::lstat(game_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    const auto text = read_file_bytes(game_folder / kManifestFileName, kManifestMaxBytes);
    if (!text) return std::nullopt;
    auto manifest = json::read<Manifest>(*text);
    if (!manifest) return std::nullopt;
    return std::move(*manifest);
}

}  // namespace zumi
