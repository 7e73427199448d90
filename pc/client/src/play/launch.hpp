#pragma once
// Starting an installed game, and following it to its end: while it runs the presence slot
// names it; when it ends, the minutes played go to the play-time queue and the page hears
// "game-exited".

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "client/src/error.hpp"
#include "client/src/app/event_sink.hpp"
#include "client/src/social/presence_state.hpp"
#include "common/files/known_folders.hpp"
#include "common/json/strict.hpp"
#include "common/runtime/runtime.hpp"
#include "platform/process.hpp"

namespace zumi {

inline constexpr std::string_view kGameExitedEvent = "game-exited";

// The payload of "game-exited".
struct GameExited {
    std::string slug;
    std::uint64_t minutes = 0;
};

// What a launch takes from the application. Copies share everything; the watcher of each game
// keeps one.
struct LaunchContext {
    Presence presence;
    std::shared_ptr<EventSink> events;
    Runtime* runtime = nullptr;             // runs the play-time record of each finished run
    ApiClient client;                // sends play time
    Environment env = process_environment;  // locates the folders and files of the client
};

// Command: starts the game installed under `slug` in the first installation folder that holds
// it, with its game folder as working directory, and answers once it runs. Errors:
// "invalid_slug", "folder_settings_error", "not_installed" (no install marker, or the launch
// file is missing, outside the game folder or no regular file), "launch_failed" (the system
// would not run it). On an error nothing has changed.
[[nodiscard]] std::expected<void, ErrorCode> launch_game(const LaunchContext& app, std::string_view slug);

// Puts `slug` in the slot, then wakes the presence heartbeat once.
void set_now_playing(GameSlot& game, WakeSignal& wake, std::optional<std::string> slug);

// The body of a game's watcher thread: waits for the process (only it, not what it started),
// empties the slot if it still names this game, then queues the minutes played and emits
// "game-exited".
void watch_game_process(const LaunchContext& app, platform::ChildProcess process, std::string slug);

// Whole minutes of a run, rounded to the nearest: 29 s give 0, 30 s to 89 s give 1.
std::uint64_t minutes_played(std::chrono::seconds elapsed);

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::GameExited> {
    static constexpr std::tuple list{required("slug", &GameExited::slug),
                                     required("minutes", &GameExited::minutes)};
};
