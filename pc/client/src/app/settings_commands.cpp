/*
 * Command bodies for the persisted settings: closing to the tray and the download rate limit. Both
 * setters hold the setting's mutex while writing the settings file and updating memory. So memory
 * changes only after a successful write, and concurrent setters do not interleave.
 */
#include "client/src/app/settings_commands.hpp"

#include "common/files/atomic_write.hpp"

namespace zumi {

std::expected<void, ErrorCode> set_close_to_tray(const CloseToTraySetting* setting, bool enabled) {
    if (setting == nullptr) return std::unexpected(Error::tray_unavailable);
    const std::lock_guard lock(setting->enabled->mutex);
    if (!persist_settings_file(setting->settings_path, enabled ? "true" : "false")) {
        return std::unexpected(Error::tray_save);
    }
    setting->enabled->value = enabled;
    return {};
}

std::uint64_t download_limit(const DownloadRate& rate) {
    const std::lock_guard lock(rate.bucket->mutex);
    return rate.bucket->value.rate_bps;
}

std::expected<void, ErrorCode> set_download_limit(const DownloadRate& rate,
                                                  std::uint64_t bytes_per_second) {
    // Example with a step of S: 3·S passes and 3·S+1 fails; zero passes both checks and is
    // accepted.
    if (bytes_per_second > kMaxDownloadLimit || bytes_per_second % kDownloadLimitStep != 0) {
        return std::unexpected(Error::download_limit_invalid);
    }
    const std::lock_guard lock(rate.bucket->mutex);
    if (!persist_settings_file(rate.settings_path, std::to_string(bytes_per_second))) {
        return std::unexpected(Error::download_limit_save);
    }
    // A new rate restarts the bucket empty and refills from now, so no tokens saved under the old
    // rate carry over.
    rate.bucket->value = RateBucket{.rate_bps = bytes_per_second,
                                    .tokens = 0.0,
                                    .last_refill = std::chrono::steady_clock::now()};
    return {};
}

void notifications_reconnect(const Live& live, const Presence& presence,
                             const std::function<void()>& start_playtime_flush) {
    // One wake-up: the loop if it waits now, else stored for its next wait. Waking all as well
    // would store a second one that ends the next connection's wait at once.
    live.wake->notify_one();
    presence.wake->notify_one();
    start_playtime_flush();
}

}  // namespace zumi
