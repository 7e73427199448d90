#pragma once
// The play-time queue file "playtime_pending.json": the records of finished game runs that the
// store's API has not yet taken, oldest first, kept across restarts in the client's local data
// folder (beside "session.json").

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/known_folders.hpp"
#include "common/json/strict.hpp"

namespace zumi {

inline constexpr std::string_view kPlaytimeFileName = "playtime_pending.json";
// Several times the largest queue the client writes (500 records, each slug a folder name of
// at most 255 bytes). A longer file counts as an invalid one.
inline constexpr std::size_t kPlaytimeFileMaxBytes = 1024 * 1024;

// One finished run of a game.
struct Played {
    std::string slug;
    std::uint64_t minutes = 0;
};

// The queue file's path; none when the local data folder cannot be resolved.
std::optional<std::filesystem::path> pending_playtime_path(
    const Environment& env = process_environment);

// The queued records. Never fails: no path, no file, an unreadable or refused file (a FIFO, a
// device, more than kPlaytimeFileMaxBytes) or anything but a JSON
// array of records (each with a text `slug` and a non-negative integer `minutes`; other
// members ignored) gives the empty list.
std::vector<Played> load_pending_playtime(const Environment& env = process_environment);

// Replaces the queue: an empty list deletes the file; otherwise the compact JSON array is
// written atomically (a crash leaves the old queue or the new one, never a torn file). Every
// failure is ignored: the queue is best effort.
void save_pending_playtime(const std::vector<Played>& queue,
                           const Environment& env = process_environment);

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::Played> {
    static constexpr std::tuple list{required("slug", &Played::slug),
                                     required("minutes", &Played::minutes)};
};
