/*
 * Locates, reads and replaces the play-time queue file in the local data folder. The path is
 * resolved again on each call, and every failure ends in an empty queue or a skipped write.
 */
#include "client/src/play/playtime_file.hpp"

#include "client/config/app_identity.hpp"
#include "common/files/atomic_write.hpp"
#include "common/files/text_file.hpp"

namespace zumi {

std::optional<std::filesystem::path> pending_playtime_path(const Environment& env) {
    auto folder = local_data_dir(kApplicationIdentifier, env);
    if (!folder) return std::nullopt;
    return *folder / kPlaytimeFileName;
}

std::vector<Played> load_pending_playtime(const Environment& env) {
    auto path = pending_playtime_path(env);
    if (!path) return {};
    auto text = read_file_bytes(*path, kPlaytimeFileMaxBytes);
    if (!text) return {};
    auto queue = json::read_array<Played>(*text);
    if (!queue) return {};
    return std::move(*queue);
}

void save_pending_playtime(const std::vector<Played>& queue, const Environment& env) {
    auto path = pending_playtime_path(env);
    if (!path) return;
    // An empty queue removes the file rather than writing an empty array; loading a missing file
    // also gives the empty list, so both read the same.
    if (queue.empty()) {
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
        return;
    }
    (void)write_file_atomically(*path, json::write(queue));
}

}  // namespace zumi
