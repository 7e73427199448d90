/*
 * Turns an install marker's launch text into a path, then accepts it only if its canonical form
 * lies strictly below the canonical game folder and is a regular file.
 */
#include "client/src/play/launch_path.hpp"

#include <algorithm>

namespace zumi {
namespace fs = std::filesystem;

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Empty components from doubled or trailing separators are skipped; for example "bin\\game" under
// /g gives /g/bin/game, and "/x" gives /x.
fs::path join_launch(const fs::path& game_folder, std::string_view launch) {
    fs::path path = !launch.empty() && is_separator(launch.front()) ? fs::path("/") : game_folder;
    while (!launch.empty()) {
        const auto end = std::ranges::find_if(launch, is_separator) - launch.begin();
        if (end > 0) path /= fs::path(launch.substr(0, end));
        // When no separator is left, end equals the remaining length, so the removal is clamped to
        // what is left and the loop ends.
        launch.remove_prefix(std::min<std::size_t>(end + 1, launch.size()));
    }
    return path;
}

// Strictly below `folder`, whole components compared.
bool lies_below(const fs::path& path, const fs::path& folder) {
    // The folder must match in full and the path must still have a component left, so /g is not
    // below /g, and /g/ab is not below /g/a.
    auto [folder_end, path_end] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end() && path_end != path.end();
}

}  // namespace

std::optional<LaunchTarget> resolve_launch_file(const fs::path& game_folder,
                                                std::string_view launch) {
    std::error_code ec;
    LaunchTarget target;
    target.game_folder = fs::canonical(game_folder, ec);
    if (ec) return std::nullopt;
    // canonical fails on a missing file, so a missing launch file gives nothing here.
    target.program = fs::canonical(join_launch(game_folder, launch), ec);
    if (ec) return std::nullopt;
    if (!lies_below(target.program, target.game_folder)) return std::nullopt;
    if (!fs::is_regular_file(target.program, ec)) return std::nullopt;
    return target;
}

}  // namespace zumi
