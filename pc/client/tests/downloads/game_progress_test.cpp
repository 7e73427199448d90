/*
 * Checks the JSON text that game_progress_json builds from a GameProgress, and the events
 * emit_game_progress sends to a sink. The first test compares exact strings, so it fixes the
 * member order, the number formatting and the null forms. The second emits one event per phase
 * into a RecordingSink and reads the phase text back out of each payload.
 */
#include "client/src/downloads/game_progress.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "client/tests/recording_sink.hpp"

namespace zumi {
namespace {

TEST(GameProgress, PayloadHasEveryMemberInOrder) {
    struct Case {
        GameProgress progress;
        const char* json;
    };
    // Designated initializers leave unset members at their defaults, which print as done 0, total
    // 0, speed 0.0 and error null. A whole speed still prints with ".0", and 1e300 prints as
    // 1e+300. Infinity and NaN, which JSON cannot hold, become null. The largest 64-bit total must
    // come out digit for digit.
    const Case cases[] = {
        {{.slug = "mon-jeu", .phase = ProgressPhase::verify, .done = 10, .total = 10},
         R"({"slug":"mon-jeu","phase":"verify","done":10,"total":10,"speed":0.0,"error":null})"},
        {{.slug = "a", .phase = ProgressPhase::download, .done = 1, .total = 2, .speed = 524288},
         R"({"slug":"a","phase":"download","done":1,"total":2,"speed":524288.0,"error":null})"},
        {{.slug = "a", .phase = ProgressPhase::download, .speed = 1234.5678},
         R"({"slug":"a","phase":"download","done":0,"total":0,"speed":1234.5678,"error":null})"},
        {{.slug = "a", .phase = ProgressPhase::download, .speed = 1e300},
         R"({"slug":"a","phase":"download","done":0,"total":0,"speed":1e+300,"error":null})"},
        {{.slug = "a",
          .phase = ProgressPhase::download,
          .speed = std::numeric_limits<double>::infinity()},
         R"({"slug":"a","phase":"download","done":0,"total":0,"speed":null,"error":null})"},
        {{.slug = "a",
          .phase = ProgressPhase::download,
          .speed = std::numeric_limits<double>::quiet_NaN()},
         R"({"slug":"a","phase":"download","done":0,"total":0,"speed":null,"error":null})"},
        {{.slug = "a",
          .phase = ProgressPhase::error,
          .total = 18446744073709551615u,
          .error = "disk_error"},
         R"({"slug":"a","phase":"error","done":0,"total":18446744073709551615,"speed":0.0,"error":"disk_error"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(game_progress_json(c.progress), c.json);
}

TEST(GameProgress, EveryPhaseHasItsText) {
    testing::RecordingSink sink;
    for (ProgressPhase phase :
         {ProgressPhase::download, ProgressPhase::paused, ProgressPhase::cancelled,
          ProgressPhase::verify, ProgressPhase::extract, ProgressPhase::installed}) {
        emit_game_progress(sink, "s", phase, 0, 0, 0.0);
    }
    std::string phases;
    for (const auto& [event, payload] : sink.events()) {
        EXPECT_EQ(event, "game-progress");
        // The 9 is the length of "phase":" with its quotes, so start lands on the value's first
        // letter, and the substring runs to the next quote: a payload with "phase":"paused" yields
        // paused.
        const auto start = payload.find("\"phase\":\"") + 9;
        phases += payload.substr(start, payload.find('"', start) - start) + " ";
    }
    // Each name is followed by one space, so this text fixes both the emitting order and one event
    // per phase.
    EXPECT_EQ(phases, "download paused cancelled verify extract installed ");
}

}  // namespace
}  // namespace zumi
