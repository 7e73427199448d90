#pragma once
// The play-time queue: every finished run is queued, then the queue is sent to the store's API
// for the signed-in user. Records stay queued while sending is not possible (signed out, no
// network, a server fault) and are sent by a later flush: after the next run, at start-up and
// after each reconnect of the page's session.
//
// Everything here blocks its thread (file access, requests): run it as runtime tasks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/src/api/api_client.hpp"
#include "common/files/known_folders.hpp"
#include "common/runtime/runtime.hpp"

namespace zumi {

inline constexpr std::uint64_t kMaxQueuedMinutes = 1440;  // one day per record
inline constexpr std::size_t kMaxQueuedRecords = 500;     // the oldest go first
inline constexpr std::string_view kPlaytimePath = "/api/v1/me/playtime";

// What the queue takes from the application: the API client, and the environment that
// locates the local data folder ("session.json" and the queue file).
struct PlaytimeContext {
    ApiClient client;
    Environment env = process_environment;
};

// Queues one run (minutes capped at one day; beyond 500 records the oldest are dropped), then
// flushes the queue.
void record_playtime(const PlaytimeContext& app, std::string_view slug, std::uint64_t minutes);

// Sends the queue, oldest first, one request at a time, when a session token exists (otherwise
// the queue is not touched). An accepted record is done; a record refused with a code of its
// own is dropped; a failure that says nothing about the record ("api_unreachable",
// "api_error", "unauthorized", "internal_error") keeps it and every later one for the next
// flush. One flush at a time: a lock is held across the whole pass, so no record is sent twice
// and no record queued meanwhile is lost.
void flush_playtime(const PlaytimeContext& app);

// One flush, as a task on `runtime`; returns at once.
void start_playtime_flush(Runtime& runtime, PlaytimeContext app);

}  // namespace zumi
