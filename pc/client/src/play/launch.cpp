#include "client/src/play/launch.hpp"

#include <cstdio>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

#include "client/src/downloads/folders.hpp"
#include "client/src/play/launch_path.hpp"
#include "client/src/play/playtime.hpp"
#include "client/src/downloads/slug.hpp"

namespace zumi {

namespace {

// The watcher thread receives its process once it has started, or nothing when the start
// failed. It exists before the process does, so a started game always has its watcher.
using ProcessHandover = std::promise<std::optional<platform::ChildProcess>>;

void run_watcher(LaunchContext app, std::future<std::optional<platform::ChildProcess>> handover,
                 std::string slug) {
    try {
        std::optional<platform::ChildProcess> process = handover.get();
        if (process) watch_game_process(app, std::move(*process), std::move(slug));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "game watcher: %s\n", failure.what());
    }
}

}  // namespace

std::expected<void, ErrorCode> launch_game(const LaunchContext& app, std::string_view slug) {
    if (auto valid = validate_slug(slug); !valid) return std::unexpected(valid.error());
    auto folders = install_folders(app.env);
    if (!folders) return std::unexpected(folders.error());
    auto installed = find_installed_folder(*folders, slug);
    if (!installed) return std::unexpected(Error::not_installed);
    auto target =
        resolve_launch_file(installed->installation_folder / slug, installed->manifest.launch);
    if (!target) return std::unexpected(Error::not_installed);

    ProcessHandover handover;
    try {
        std::thread(run_watcher, app, handover.get_future(), std::string(slug)).detach();
    } catch (const std::system_error&) {
        return std::unexpected(Error::launch_failed);
    }
    // The checked canonical path is started, not the path as the marker gives it, so no link
    // swapped in after the checks can make it start something else.
    auto process = platform::start_program(target->program, target->game_folder);
    if (!process) {
        handover.set_value(std::nullopt);
        return std::unexpected(Error::launch_failed);
    }
    set_now_playing(*app.presence.game, *app.presence.wake, std::string(slug));
    handover.set_value(std::move(*process));
    return {};
}

void set_now_playing(GameSlot& game, WakeSignal& wake, std::optional<std::string> slug) {
    game.set(std::move(slug));
    wake.notify_one();
}

void watch_game_process(const LaunchContext& app, platform::ChildProcess process,
                        std::string slug) {
    const auto start = std::chrono::steady_clock::now();
    process.wait();  // its exit status, and a failed wait, both mean the end
    if (app.presence.game->clear_if(slug)) app.presence.wake->notify_one();
    const std::uint64_t minutes = minutes_played(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start));
    app.runtime->spawn([playtime = PlaytimeContext{app.client, app.env}, slug, minutes] {
        record_playtime(playtime, slug, minutes);
    });
    app.events->emit(kGameExitedEvent, json::write(GameExited{slug, minutes}));
}

std::uint64_t minutes_played(std::chrono::seconds elapsed) {
    return (static_cast<std::uint64_t>(elapsed.count()) + 30) / 60;
}

}  // namespace zumi
