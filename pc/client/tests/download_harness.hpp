#pragma once
// What the download and game-command tests share: a runtime, a recording event sink, private
// client folders, a job context, and a small archive with its digest.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/bytes/sha256.hpp"
#include "client/src/downloads/download_job.hpp"
#include "client/src/downloads/folders.hpp"
#include "client/src/archive/install_step.hpp"
#include "client/tests/client_folders.hpp"
#include "client/tests/recording_sink.hpp"
#include "client/tests/zip_fixture.hpp"
#include "common/runtime/tests/eventually.hpp"

namespace zumi::testing {

inline std::string sha256_of(std::string_view bytes) {
    auto digest = StreamingSha256::create();
    if (!digest->update(bytes)) return {};
    return *digest->finish();
}

// A stored archive of about `size` bytes whose bytes do not repeat, so a misplaced byte shows.
inline std::string sample_archive(std::size_t size = 64 * 1024) {
    std::string data(size, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return build_zip({{.name = "game.bin", .data = data, .method = 0},
                      {.name = "bin/readme.txt", .data = "Bonjour"}});
}

struct Progress {
    std::string phase;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    double speed = 0;
    std::string error;
};

class DownloadHarness {
  public:
    DownloadHarness() = default;

    Environment env() const { return folders.env(); }
    std::filesystem::path current_folder() const { return default_games_root(env()); }
    std::filesystem::path part(const std::filesystem::path& folder, std::string_view slug) const {
        return part_file_path(folder, slug);
    }

    // Runs one whole job in this thread.
    void run_job(std::vector<std::string> urls, const std::string& archive,
                 std::string_view slug = "mon-jeu") {
        download_job(context, std::make_shared<JobControl>(),
                     DownloadOrder{.folder = current_folder(),
                                   .slug = std::string(slug),
                                   .urls = std::move(urls),
                                   .size = archive.size(),
                                   .sha256 = sha256_of(archive),
                                   .launch = "bin/readme.txt",
                                   .version = "1.0"});
    }

    std::vector<Progress> progress() const {
        std::vector<Progress> out;
        for (const auto& [name, payload] : sink->events()) {
            if (name != "game-progress") continue;
            const auto value = nlohmann::json::parse(payload);
            out.push_back({value["phase"].get<std::string>(), value["done"].get<std::uint64_t>(),
                           value["total"].get<std::uint64_t>(), value["speed"].get<double>(),
                           value["error"].is_null() ? "" : value["error"].get<std::string>()});
        }
        return out;
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const Progress& p : progress()) {
            if (p.phase != "download" && p.phase != "extract") out.push_back(p.phase);
        }
        return out;
    }
    // The last event as "phase" or "error:<code>".
    std::string outcome() const {
        const auto all = progress();
        if (all.empty()) return "";
        return all.back().phase == "error" ? "error:" + all.back().error : all.back().phase;
    }
    // Waits until the sink holds an event of that phase.
    bool wait_for_phase(std::string_view phase) const {
        return eventually([&] {
            return std::ranges::any_of(progress(),
                                       [&](const Progress& p) { return p.phase == phase; });
        });
    }
    bool jobs_empty() const { return context.jobs.empty(); }

    ClientFolders folders;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    MirrorFailures mirrors;
    DownloadContext context{.events = sink,
                            .runtime = &runtime,
                            .client = *http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}),
                            .rate = {},
                            .jobs = {},
                            .mirrors = &mirrors,
                            // A test of a silent server sets short bounds of its own.
                            .timings = {.answer_head = kPatience,
                                        .body_read = kPatience,
                                        .event_interval = std::chrono::milliseconds(200),
                                        .speed_window = std::chrono::duration<double>(1.0)}};
    Runtime runtime;  // last: its end waits for the jobs that use the rest
};

// Bounds on the answer's head and on each read for the tests whose server falls silent: what comes
// before the silence comes at once, even on a busy machine.
inline void use_short_bounds(DownloadContext& context) {
    context.timings.answer_head = context.timings.body_read = std::chrono::seconds(3);
}

}  // namespace zumi::testing
