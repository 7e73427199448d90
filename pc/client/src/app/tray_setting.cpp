/*
 * Loads the close-to-tray flag from its settings file and reads it later under the shared value's
 * lock. The flag defaults to true when there is no path, or when the file is missing, unreadable
 * or not a JSON boolean.
 */
#include "client/src/app/tray_setting.hpp"

#include "client/src/downloads/download_rate.hpp"
#include "common/files/settings_readers.hpp"
#include "common/files/text_file.hpp"

namespace zumi {

CloseToTraySetting load_close_to_tray(const Environment& env) {
    CloseToTraySetting setting{.settings_path = settings_file_path(kCloseToTrayFileName, env)};
    bool enabled = true;
    if (setting.settings_path) {
        if (auto text = read_utf8_file(*setting.settings_path, kCloseToTrayFileMaxBytes)) {
            enabled = read_json_bool(*text).value_or(true);
        }
    }
    setting.enabled->value = enabled;
    return setting;
}

std::expected<bool, ErrorCode> read_close_to_tray(const CloseToTraySetting* setting) {
    if (setting == nullptr) return std::unexpected(Error::tray_unavailable);
    // The lock pairs with the writers of the shared value, which every copy of the setting points
    // to.
    const std::lock_guard lock(setting->enabled->mutex);
    return setting->enabled->value;
}

}  // namespace zumi
