#pragma once

// A fake store started on a free port from a small seed and archive made by the test, with a
// clock the test moves, and a plain HTTP client to talk to it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "testkit/store/fake_store.hpp"

namespace zumi::testkit::store {

class ManualClock {
  public:
    TimePoint now() {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void advance(std::chrono::seconds s) {
        std::lock_guard lock(mutex_);
        now_ += s;
    }

  private:
    std::mutex mutex_;
    TimePoint now_ =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 13} + std::chrono::hours{9};
};

struct Answer {
    int status = 0;  // 0: no answer
    Json body;       // parsed JSON, or discarded when the body is not JSON
    std::string raw;
    httplib::Headers headers;
};

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Tests that need other options change them before calling start().
    void start();

    Answer call(const std::string& method, const std::string& path, const std::string& token = {},
                const std::optional<Json>& body = std::nullopt, const httplib::Headers& extra = {});
    // Signs in with the seed's password and answers the token.
    std::string login(const std::string& email, const std::string& password = "motdepasse1");

    // The test archive's bytes, as the catalogue lists it.
    static const std::string& archive_bytes();

    std::filesystem::path dir_;
    ManualClock clock_;
    FakeStoreOptions options_;
    std::unique_ptr<FakeStore> store_;
};

}  // namespace zumi::testkit::store
