#pragma once
// The page's settings commands: the API base, the close-to-tray setting, the download limit, and
// the wake-up of the background loops after a change of session. A value in memory changes only
// after its file was written, under the value's lock.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "client/src/api/api_client.hpp"
#include "client/src/downloads/download_rate.hpp"
#include "client/src/social/live_state.hpp"
#include "client/src/social/presence_state.hpp"
#include "client/src/app/tray_setting.hpp"

namespace zumi {

// The largest integer the page's numbers hold exactly (2^53 - 1).
inline constexpr std::uint64_t kMaxDownloadLimit = 9'007'199'254'740'991;
inline constexpr std::uint64_t kDownloadLimitStep = 10'000;

// Writes "true" or "false" to the setting's file, then keeps the value; "tray_unavailable" (no
// tray) or "tray_save" (not written: the old value stays).
[[nodiscard]] std::expected<void, ErrorCode> set_close_to_tray(const CloseToTraySetting* setting, bool enabled);

// The limit in bytes per second; 0 means none.
std::uint64_t download_limit(const DownloadRate& rate);

// A multiple of 10000 up to 2^53 - 1 (0 removes the limit) is written to the limit's file, then
// kept, with an empty bucket as of now; "download_limit_invalid" (refused before anything else)
// or "download_limit_save" (not written: the old limit stays).
[[nodiscard]] std::expected<void, ErrorCode> set_download_limit(const DownloadRate& rate,
                                                  std::uint64_t bytes_per_second);

// Wakes the live notification loop once (the wake-up stays stored if it is not waiting now) and
// the presence heartbeat, then starts one play-time flush.
void notifications_reconnect(const Live& live, const Presence& presence,
                             const std::function<void()>& start_playtime_flush);

}  // namespace zumi
