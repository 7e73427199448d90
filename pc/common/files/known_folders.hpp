#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zumi {

// Reads one environment variable; tests pass their own.
using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_environment(const char* name);

// The user's known folders. None means "cannot be resolved": neither the variable nor HOME gives
// an absolute path. Empty or relative variables are ignored.
// Roaming application data: $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> roaming_app_data_folder(
    const Environment& env = process_environment);
// Local application data: $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> local_app_data_folder(
    const Environment& env = process_environment);
// The desktop: XDG_DESKTOP_DIR of the user-dirs.dirs file in the roaming folder, else ~/Desktop
// (also when that file is refused: no regular file, or longer than kUserDirsFileMaxBytes).
inline constexpr std::size_t kUserDirsFileMaxBytes = 64 * 1024;
std::optional<std::filesystem::path> desktop_folder(const Environment& env = process_environment);
// Temporary files: $TMPDIR, else the user's private folder under /tmp (see private_temp_folder).
std::optional<std::filesystem::path> temp_folder(const Environment& env = process_environment);

// The folder "zumi-<uid>" inside `base`, created with mode 0700 when missing. None when it
// cannot be created or is not a private folder of this user (a link, another owner, open to
// others).
std::optional<std::filesystem::path> private_temp_folder(const std::filesystem::path& base);

// A known folder joined with the application identifier.
std::optional<std::filesystem::path> roaming_data_dir(std::string_view app_id,
                                                      const Environment& env = process_environment);
std::optional<std::filesystem::path> local_data_dir(std::string_view app_id,
                                                    const Environment& env = process_environment);

}  // namespace zumi
