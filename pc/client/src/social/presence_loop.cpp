/*
 * Runs the presence heartbeat. Each beat reads the session token, the idle time and the running
 * game, then PUTs that presence unless the same one was accepted recently. The loop repeats beats
 * until its stop token fires, and the presence's wake signal cuts each wait short. Only the
 * heartbeat object holds the last accepted presence, so a single instance must live through the
 * whole loop for the resend window to work.
 */
#include "client/src/social/presence_loop.hpp"

#include "client/src/api/api_client.hpp"
#include "client/src/api/session_file.hpp"

namespace zumi {

bool is_away(std::optional<std::chrono::milliseconds> idle) {
    // An idle time that cannot be told (nullopt) reads as present. Exactly 600000 ms already
    // counts as away.
    return idle && *idle >= kAwayAfter;
}

nlohmann::json presence_update_body(bool away, const std::optional<std::string>& game) {
    return {{"away", away},
            {"game", game ? nlohmann::json(*game) : nlohmann::json(nullptr)},
            {"source", "pc"}};
}

void PresenceHeartbeat::beat() {
    std::optional<std::string> token = load_session_token(context_.env);
    if (!token) {
        last_.reset();
        return;
    }
    bool away = is_away(context_.idle->idle_time());
    std::optional<std::string> game = context_.presence.game->get();

    // duration_cast truncates, so an identical presence accepted 58.9 s ago reads as 58 s and is
    // skipped. At 59 s it is sent again.
    if (last_ && last_->away == away && last_->game == game &&
        std::chrono::duration_cast<std::chrono::seconds>(context_.clock() - last_->at) <=
            kUnchangedPresenceKept) {
        return;
    }
    auto sent = api_request_status(context_.client, token, http::Method::put, kPresencePath,
                                   presence_update_body(away, game));
    if (sent) {
        // The time is read after the answer, so the window counts from acceptance, not from
        // sending.
        last_ = Accepted{.at = context_.clock(), .away = away, .game = std::move(game)};
    } else {
        // Forgetting makes the next beat send even an unchanged presence.
        last_.reset();
    }
}

void presence_loop(PresenceContext context, std::stop_token stop) {
    PresenceHeartbeat heartbeat(std::move(context));
    const PresenceContext& app = heartbeat.context();
    while (!stop.stop_requested()) {
        heartbeat.beat();
        app.presence.wake->wait_for(app.cycle, stop);
    }
}

void start_presence_loop(Runtime& runtime, PresenceContext context) {
    runtime.spawn([&runtime, context = std::move(context)]() mutable {
        presence_loop(std::move(context), runtime.stop_token());
    });
}

void presence_offline(const ApiClient& client, const std::string& token,
                      std::chrono::milliseconds bound) {
    // The bound covers the whole exchange, so it is the race against the timer.
    (void)api_request_status(client, token, http::Method::del, kPresencePcPath, {}, bound);
}

}  // namespace zumi
