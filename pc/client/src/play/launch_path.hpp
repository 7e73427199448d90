#pragma once
// Which file a launch starts: the install marker's launch file, resolved inside the game folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zumi {

struct LaunchTarget {
    std::filesystem::path game_folder;  // canonical
    std::filesystem::path program;      // canonical, a regular file inside game_folder
};

// `launch` is read the way archive entry names are: "/" and "\" both separate components; a
// leading separator makes it absolute, replacing the game folder. Both paths are resolved to
// their canonical form (links, "." and ".." resolved by the file system); the launch file must
// then lie inside the game folder, compared component by component, and be a regular file.
// Nothing otherwise: missing, outside (by "..", an absolute path or a link), or not a file.
std::optional<LaunchTarget> resolve_launch_file(const std::filesystem::path& game_folder,
                                                std::string_view launch);

}  // namespace zumi
