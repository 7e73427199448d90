/*
 * Implements the shared store fixture. SetUp writes a small seed and a generated ZIP into a fresh
 * per-test folder and fills options_. start then launches the store from those options, call and
 * login talk to it over plain HTTP, and TearDown stops it and removes the folder. Tests that
 * change options_ must do so between SetUp and start.
 */
#include "testkit/store/tests/store_fixture.hpp"

#include <unistd.h>

#include <fstream>
#include <vector>

#include "common/runtime/tests/eventually.hpp"
#include "testkit/zip/zip_writer.hpp"

namespace zumi::testkit::store {
namespace {

// Three games (paid with mirrors, free, not downloadable) and four players:
// ana (friend of bob, asked by cid), bob, cid, and dan (private profile, friend of bob).
constexpr const char* kSeed = R"({
  "welcome_balance_mga": 20000,
  "google": {"desktop_client_id": "client-test", "email": "gina@zumi.test"},
  "games": [
    {"id": "11111111-1111-4111-8111-111111111111", "slug": "jeu-payant", "title": "Jeu payant",
     "short_description": "Payant.", "price_mga": 15000, "platforms": ["windows"], "rating": 4.5,
     "download": {"archive": "jeu.zip", "launch": "bin/jeu",
                  "mirrors": ["{base}/mirrors/panne/archives/jeu.zip", "{base}/archives/jeu.zip"]}},
    {"id": "22222222-2222-4222-8222-222222222222", "slug": "jeu-gratuit", "title": "Jeu gratuit",
     "short_description": "Gratuit.", "price_mga": 0, "platforms": ["windows", "android"],
     "download": {"archive": "jeu.zip", "launch": "bin/jeu"}},
    {"id": "33333333-3333-4333-8333-333333333333", "slug": "bientot", "title": "Bientôt",
     "short_description": "Pas encore.", "price_mga": 50000, "platforms": [], "demo": true}
  ],
  "users": [
    {"username": "ana", "email": "ana@zumi.test", "password": "motdepasse1", "display_name": "Ana",
     "balance_mga": 10000, "email_verified": false,
     "notifications": [{"kind": "news", "minutes_ago": 30, "data": {"title": "Un"}},
                       {"kind": "news", "minutes_ago": 20, "data": {"title": "Deux"}},
                       {"kind": "news", "minutes_ago": 10, "data": {"title": "Trois"}, "read": true}]},
    {"username": "bob", "email": "bob@zumi.test", "password": "motdepasse1", "display_name": "Bob"},
    {"username": "cid", "email": "cid@zumi.test", "password": "motdepasse1", "display_name": "Cid"},
    {"username": "dan", "email": "dan@zumi.test", "password": "motdepasse1", "display_name": "Dan",
     "private": true}
  ],
  "friendships": [["ana", "bob"], ["bob", "dan"]],
  "requests": [["cid", "ana"]]
})";

}  // namespace

const std::string& StoreTest::archive_bytes() {
    // Built once per process and shared by every test. The two-line script is padded with 5000
    // numbered comment lines.
    static const std::string bytes = [] {
        std::string program = "#!/bin/sh\necho jeu\n";
        for (int i = 0; i < 5000; ++i)
            program += "# ligne de remplissage " + std::to_string(i) + "\n";
        // A folder entry, the executable script inside it, and a stored text file.
        const std::vector<ZipEntry> entries{zip_folder("bin"),
                                            zip_executable("bin/jeu", program),
                                            {"LISEZMOI.txt", "Bonjour\n", ZipMethod::stored}};
        return build_zip(entries);
    }();
    return bytes;
}

void StoreTest::SetUp() {
    // The process id and test name keep concurrent test processes and separate tests from sharing
    // a folder. remove_all clears whatever an earlier, interrupted run left there.
    dir_ = std::filesystem::temp_directory_path() /
           ("zumi-fake-store-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The seed names the archive jeu.zip, which is written beside it in the folder given as
    // archives.
    std::ofstream(dir_ / "seed.json") << kSeed;
    std::ofstream(dir_ / "jeu.zip", std::ios::binary) << archive_bytes();
    options_.seed = dir_ / "seed.json";
    options_.archives = dir_;
    // The store reads time through the fixture's manual clock, so tests move time with
    // clock_.advance. The lambda captures this, and TearDown stops the store before the fixture is
    // destroyed.
    options_.clock = [this] { return clock_.now(); };
    // A short keep-alive, so event streams send comments often.
    options_.keepalive = std::chrono::milliseconds(200);
}

void StoreTest::start() {
    auto started = FakeStore::start(options_);
    // On failure the store's error is reported and store_ stays empty, which TearDown accepts.
    ASSERT_TRUE(started) << started.error();
    store_ = std::move(*started);
}

void StoreTest::TearDown() {
    // store_ is null when a test never called start or start failed.
    if (store_) store_->stop();
    std::filesystem::remove_all(dir_);
}

Answer StoreTest::call(const std::string& method, const std::string& path, const std::string& token,
                       const std::optional<Json>& body, const httplib::Headers& extra) {
    // A new client per call, so each request goes over its own connection.
    httplib::Client client("127.0.0.1", store_->port());
    client.set_read_timeout(zumi::testing::kPatience);
    httplib::Headers headers = extra;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const std::string payload = body ? body->dump() : std::string();
    // Any method other than GET, POST or PUT is sent as DELETE, with the same JSON body.
    httplib::Result r = method == "GET"    ? client.Get(path, headers)
                        : method == "POST" ? client.Post(path, headers, payload, "application/json")
                        : method == "PUT"
                            ? client.Put(path, headers, payload, "application/json")
                            : client.Delete(path, headers, payload, "application/json");
    // A failed connection or a timeout gives status 0 with empty fields.
    if (!r) return {};
    // Parsing with exceptions off turns a non-JSON body into a discarded value, while raw keeps
    // the text.
    return Answer{r->status, Json::parse(r->body, nullptr, false), r->body, r->headers};
}

std::string StoreTest::login(const std::string& email, const std::string& password) {
    const Answer a =
        call("POST", "/api/v1/auth/login", {}, Json{{"email", email}, {"password", password}});
    EXPECT_EQ(a.status, 200) << a.raw;
    // A failed sign-in yields an empty token, and call then sends requests without Authorization.
    return a.status == 200 ? a.body["token"].get<std::string>() : std::string();
}

}  // namespace zumi::testkit::store
