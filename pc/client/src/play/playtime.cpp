#include "client/src/play/playtime.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "client/src/api/api_client.hpp"
#include "client/src/play/playtime_file.hpp"
#include "client/src/api/session_file.hpp"

namespace zumi {

namespace {

// Every read-modify-write of the queue file holds it. Tasks are threads of a growing pool, so
// waiting here starves no other task.
std::mutex& playtime_lock() {
    static std::mutex lock;
    return lock;
}

// Failures that say nothing about the record itself: it stays queued, and so do the later ones.
bool keeps_queue(const ErrorCode& code) {
    static constexpr std::array kKeeping{Error::api_unreachable, Error::api_error,
                                         Error::unauthorized, Error::internal_error};
    return std::ranges::any_of(kKeeping, [&](Error keeping) { return code == keeping; });
}

}  // namespace

void record_playtime(const PlaytimeContext& app, std::string_view slug, std::uint64_t minutes) {
    {
        const std::lock_guard lock(playtime_lock());
        std::vector<Played> queue = load_pending_playtime(app.env);
        queue.push_back({std::string(slug), std::min(minutes, kMaxQueuedMinutes)});
        if (queue.size() > kMaxQueuedRecords) {
            queue.erase(queue.begin(), queue.end() - kMaxQueuedRecords);
        }
        save_pending_playtime(queue, app.env);
    }
    flush_playtime(app);
}

void flush_playtime(const PlaytimeContext& app) {
    const std::lock_guard lock(playtime_lock());
    const std::optional<std::string> token = load_session_token(app.env);
    if (!token) return;
    const std::vector<Played> queue = load_pending_playtime(app.env);
    if (queue.empty()) return;

    std::vector<Played> kept;
    for (auto record = queue.begin(); record != queue.end(); ++record) {
        const nlohmann::json body = {{"minutes", record->minutes}, {"slug", record->slug}};
        auto sent = api_request_status(app.client, token, http::Method::post, kPlaytimePath, body);
        if (!sent && keeps_queue(sent.error())) {
            kept.assign(record, queue.end());
            break;
        }
    }
    save_pending_playtime(kept, app.env);
}

void start_playtime_flush(Runtime& runtime, PlaytimeContext app) {
    runtime.spawn([app = std::move(app)] { flush_playtime(app); });
}

}  // namespace zumi
