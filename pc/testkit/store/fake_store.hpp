#pragma once

// The local fake store: the store's REST API, the archive host (Range, mirrors, an optional
// slow mode), answers held back for chosen paths, the live event stream, a stand-in for Google's authorization page and a
// loopback-only admin endpoint, all on 127.0.0.1 with in-memory state loaded from a seed.
//
//   auto store = zumi::testkit::store::FakeStore::start({});  // the demonstration store
//   setenv("QUORVENADLIX_API_URL", (*store)->base_url().c_str(), 1);

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testkit/store/store_state.hpp"

namespace zumi::testkit::store {

// The demonstration seed and the archives the build made for it.
std::filesystem::path demo_seed_path();
std::filesystem::path demo_archive_dir();

// Answers held back: every request whose path starts with `path_prefix` is answered after `delay`,
// as over a slow network.
struct AnswerDelay {
    std::string path_prefix;
    std::chrono::milliseconds delay{0};
};

struct FakeStoreOptions {
    std::filesystem::path seed = demo_seed_path();        // the seed document (JSON)
    std::filesystem::path archives = demo_archive_dir();  // the archives the seed names
    int port = 0;                                         // 0: a free port chosen by the system
    std::chrono::milliseconds archive_delay{0};           // wait before each archive answer's head
    std::uint64_t archive_rate = 0;  // bytes per second of each archive answer; 0: no limit
    std::chrono::milliseconds keepalive{20000};  // comment line on a silent event stream
    std::vector<AnswerDelay> answer_delays;      // the first whose prefix matches applies
    Clock clock = [] { return std::chrono::system_clock::now(); };
    StoreLimits limits{};
};

class FakeStore {
  public:
    // Loads the seed, binds 127.0.0.1 and starts serving on a thread of its own.
    static std::expected<std::unique_ptr<FakeStore>, std::string> start(FakeStoreOptions options);
    ~FakeStore();
    FakeStore(const FakeStore&) = delete;
    FakeStore& operator=(const FakeStore&) = delete;

    int port() const;
    std::string base_url() const;  // http://127.0.0.1:<port>, no trailing slash
    StoreState& state();

    // Ends the event streams and slow transfers, then the server; idempotent.
    void stop();

    struct Impl;

  private:
    explicit FakeStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zumi::testkit::store
