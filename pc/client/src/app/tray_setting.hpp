#pragma once
// Whether closing the main window hides it to the tray. The state exists only when the tray
// icon does.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "client/src/app/guarded.hpp"
#include "common/files/known_folders.hpp"

namespace zumi {

inline constexpr std::string_view kCloseToTrayFileName = "close-to-tray.json";
// The file holds one literal; a longer one is refused like an unreadable one.
inline constexpr std::size_t kCloseToTrayFileMaxBytes = 4 * 1024;

// Copies share the value and its lock.
struct CloseToTraySetting {
    std::optional<std::filesystem::path> settings_path;  // none: no roaming folder
    std::shared_ptr<Guarded<bool>> enabled = std::make_shared<Guarded<bool>>();
};

// The value kept in "close-to-tray.json": true unless the file holds exactly the literal false
// (blanks around it allowed); a missing, unreadable or refused file gives true.
CloseToTraySetting load_close_to_tray(const Environment& env = process_environment);

// The setting, or "tray_unavailable" when there is none (no tray icon).
[[nodiscard]] std::expected<bool, ErrorCode> read_close_to_tray(const CloseToTraySetting* setting);

}  // namespace zumi
