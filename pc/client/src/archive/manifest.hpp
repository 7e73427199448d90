#pragma once
// The install marker ".zumi.json": what makes a folder an installed game.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zumi {

inline constexpr std::string_view kManifestFileName = ".zumi.json";
// A marker holds a version and a relative path; a longer file is no readable marker.
inline constexpr std::size_t kManifestMaxBytes = 64 * 1024;

struct Manifest {
    std::string version;
    std::string launch;  // the launch file, relative to the game folder
};

// {"version":...,"launch":...}: compact, no line break at the end.
std::string manifest_to_json(const Manifest& manifest);

// The marker of `manifest` is short enough for read_manifest to read.
bool fits_marker_file(const Manifest& manifest);

// The marker of `game_folder`, or nothing when the folder is missing, is a link, is no folder,
// or holds no readable marker (a regular file of at most kManifestMaxBytes holding an object
// whose `version` and `launch` are strings, each given once; other members are ignored; nothing
// but blanks after it).
std::optional<Manifest> read_manifest(const std::filesystem::path& game_folder);

}  // namespace zumi
