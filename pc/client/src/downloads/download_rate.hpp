#pragma once
// The shared bandwidth limit of every download: a token bucket under one lock, and the file
// that keeps the limit across runs.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "client/src/app/guarded.hpp"
#include "common/files/known_folders.hpp"

namespace zumi {

inline constexpr std::string_view kDownloadLimitFileName = "download-limit.json";
// The file holds one number; a longer one is refused like an unreadable one.
inline constexpr std::size_t kDownloadLimitFileMaxBytes = 4 * 1024;

struct RateBucket {
    std::uint64_t rate_bps = 0;  // bytes per second; 0 means no limit
    double tokens = 0.0;         // the bytes allowed now
    std::chrono::steady_clock::time_point last_refill = std::chrono::steady_clock::now();
};

// Copies share the bucket and its lock.
struct DownloadRate {
    std::optional<std::filesystem::path> settings_path;  // none: no roaming folder
    std::shared_ptr<Guarded<RateBucket>> bucket = std::make_shared<Guarded<RateBucket>>();
};

// A settings file in the client's roaming folder; none when that folder cannot be resolved.
std::optional<std::filesystem::path> settings_file_path(std::string_view file_name,
                                                        const Environment& env);

// The limit kept in "download-limit.json" (0 when the file is missing, unreadable, refused by the
// profile-file reader, not UTF-8 or not exactly one unsigned integer), in a new bucket that is
// empty as of now.
DownloadRate load_download_rate(const Environment& env = process_environment);

}  // namespace zumi
