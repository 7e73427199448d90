#pragma once
// The download job: brings one game from its download addresses onto the disk and installs it.
// It answers nobody; everything it has to say goes out as "game-progress" events.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/src/downloads/download_mirrors.hpp"
#include "client/src/downloads/download_rate.hpp"
#include "client/src/app/event_sink.hpp"
#include "client/src/downloads/jobs.hpp"
#include "common/http/http_client.hpp"
#include "common/runtime/runtime.hpp"

namespace zumi {

// The job's time bounds and rhythms; tests pass shorter ones.
struct DownloadTimings {
    std::chrono::milliseconds answer_head{30'000};    // from sending until the answer head
    std::chrono::milliseconds body_read{30'000};      // each wait for more body bytes
    std::chrono::milliseconds event_interval{200};    // at most one "download" event per this
    std::chrono::duration<double> speed_window{1.0};  // the speed is measured over this at least
};

// What a job takes from the application. Copies share everything.
struct DownloadContext {
    std::shared_ptr<EventSink> events;
    Runtime* runtime = nullptr;  // the install step runs on its blocking pool
    http::HttpClient client;
    DownloadRate rate;
    Jobs jobs;
    MirrorFailures* mirrors = &MirrorFailures::shared();
    DownloadTimings timings{};
};

// One game to fetch and install, as the page asked for it.
struct DownloadOrder {
    std::filesystem::path folder;  // the installation folder, not the game folder
    std::string slug;
    std::vector<std::string> urls;
    std::uint64_t size = 0;
    std::string sha256;  // expected digest in hexadecimal; compared in lower case
    std::string launch;
    std::string version;
};

// Runs the whole job in the calling thread (a worker task): tries the addresses, fresh hosts
// first, resuming the partial download; obeys `control` between pieces; installs; emits the
// final event and removes its own entry from `Jobs`.
void download_job(const DownloadContext& context, std::shared_ptr<JobControl> control,
                  DownloadOrder order);

}  // namespace zumi
