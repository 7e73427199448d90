#pragma once
// "game-progress": every change in the life of a download-and-install job, as the page sees it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/app/event_sink.hpp"

namespace zumi {

inline constexpr std::string_view kGameProgressEvent = "game-progress";

enum class ProgressPhase { download, paused, cancelled, verify, extract, installed, error };

inline constexpr std::array<std::string_view, 7> kProgressPhaseTexts = {
    "download", "paused", "cancelled", "verify", "extract", "installed", "error"};

struct GameProgress {
    std::string slug{};
    ProgressPhase phase = ProgressPhase::download;
    std::uint64_t done = 0;              // bytes in the partial download, or entries handled
    std::uint64_t total = 0;             // expected archive size, or the number of entries
    double speed = 0.0;                  // bytes per second, phase "download" only
    std::optional<std::string> error{};  // the failed job's error code, phase "error" only
};

// The payload: compact, the six members always present in this order; `speed` in the shortest
// form that reads back exactly and always with a fraction or exponent (0.0), null when not
// finite; an absent `error` as null.
std::string game_progress_json(const GameProgress& progress);

// Emits "game-progress"; whatever the sink makes of it is not the sender's concern.
void send_game_progress(EventSink& events, const GameProgress& progress);

// The same for every phase but "error": `error` is absent.
void emit_game_progress(EventSink& events, std::string_view slug, ProgressPhase phase,
                        std::uint64_t done, std::uint64_t total, double speed);

}  // namespace zumi
