/*
 * Builds the game-progress payload as hand-written JSON and emits it through the event sink.
 * emit_game_progress is the shortcut for every phase without an error.
 */
#include "client/src/downloads/game_progress.hpp"

#include "common/json/writer.hpp"

namespace zumi {
std::string game_progress_json(const GameProgress& progress) {
    std::string out = "{\"slug\":";
    json::append_string(out, progress.slug);
    out += ",\"phase\":";
    // The enum value indexes kProgressPhaseTexts, which lists the seven names in enum order, so
    // the enum and the array must change together.
    json::append_string(out, kProgressPhaseTexts[static_cast<std::size_t>(progress.phase)]);
    out += ",\"done\":";
    // std::to_string writes the unsigned counts as plain decimal integers.
    out += std::to_string(progress.done);
    out += ",\"total\":";
    out += std::to_string(progress.total);
    out += ",\"speed\":";
    json::append_f64(out, progress.speed);
    out += ",\"error\":";
    if (progress.error) {
        json::append_string(out, *progress.error);
    } else {
        // An absent error is written as JSON null, so the key is always present.
        out += "null";
    }
    out += '}';
    return out;
}

void send_game_progress(EventSink& events, const GameProgress& progress) {
    events.emit(kGameProgressEvent, game_progress_json(progress));
}

void emit_game_progress(EventSink& events, std::string_view slug, ProgressPhase phase,
                        std::uint64_t done, std::uint64_t total, double speed) {
    // Leaves `error` empty, which comes out as null in the payload.
    send_game_progress(events, GameProgress{.slug = std::string(slug),
                                            .phase = phase,
                                            .done = done,
                                            .total = total,
                                            .speed = speed,
                                            .error = std::nullopt});
}

}  // namespace zumi
