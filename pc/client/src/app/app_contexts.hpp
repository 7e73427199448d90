#pragma once
// What the command handlers and background tasks take from the application: its shared HTTP
// client, its presence state, its events and its desktop facilities.

#include <expected>
#include <memory>
#include <string>

#include "client/src/play/launch.hpp"
#include "client/src/social/live_loop.hpp"
#include "client/src/play/playtime.hpp"
#include "client/src/social/presence_loop.hpp"
#include "common/runtime/runtime.hpp"
#include "shell/app.hpp"

namespace zumi {

// The game launch's context; the shell's rejection (naming the state's key) when a state it
// needs is not managed.
[[nodiscard]] std::expected<LaunchContext, std::string> launch_context(const Invocation& call, Runtime& runtime);

// One play-time flush as a task on `runtime`, over the application's HTTP client; nothing when
// that client is not managed.
void start_playtime_flush(App& app, Runtime& runtime);

// The live notification loop as a task on `runtime`; nothing without its states and the
// notification facility.
void start_app_live_loop(App& app, Runtime& runtime);

// The presence heartbeat as a task on `runtime`; nothing when its states are not managed.
void start_app_presence_loop(App& app, Runtime& runtime);

// The application's background tasks: the live notification loop, the presence heartbeat and
// one play-time flush, each on `runtime`.
void start_background_tasks(App& app, Runtime& runtime);

}  // namespace zumi
