/*
 * Runs download_job through DownloadHarness against ScriptedServer scripts and checks the last
 * progress event, what the partial download holds, and whether the game got installed. A
 * parameterised table covers fresh and resumed downloads, stalls, short and long bodies, servers
 * that ignore, misstate or refuse ranges, server errors, corruption and redirects. The other tests
 * look at the requests sent, a partial file that is a link, the pace of progress events, mirror
 * order and memory, and a limit shared by two jobs.
 */
#include "client/src/downloads/download_job.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>

#include "client/tests/download_harness.hpp"
#include "common/files/tests/scratch_folder.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testkit;
using zumi::testing::file_contents;
using zumi::testing::write_file;

// Built once for every test. run_job takes the expected size and digest from these same bytes.
const std::string kArchive = testing::sample_archive();

std::string length_of(std::size_t n) {
    return std::to_string(n);
}

// Whatever prefix of the archive arrived, never more than the archive.
constexpr std::size_t kAnyPrefix = SIZE_MAX;

// An unset partial means no partial file exists before the job. installed means game.bin exists in
// the slug's folder afterwards.
struct FailureCase {
    const char* name;
    std::function<void(ScriptedServer&)> serve;
    std::optional<std::size_t> partial;  // bytes of the archive already on disk
    std::string outcome;                 // the last event
    // What the partial download holds afterwards: its length, or none when it is gone.
    std::optional<std::size_t> part_after;
    bool installed = false;
};

class DownloadFailures : public ::testing::TestWithParam<FailureCase> {};

// Short bounds end the stall cases after 3 s instead of the full patience. Any partial file that
// remains must be a prefix of the archive, which shows each byte landed at its own offset;
// kAnyPrefix skips only the length check.
TEST_P(DownloadFailures, EndsWithTheEventAndFilesOfTheCase) {
    const FailureCase& c = GetParam();
    testing::DownloadHarness h;
    testing::use_short_bounds(h.context);
    ScriptedServer server;
    c.serve(server);
    fs::create_directories(h.current_folder());
    const fs::path part = h.part(h.current_folder(), "mon-jeu");
    if (c.partial) write_file(part, kArchive.substr(0, *c.partial));

    h.run_job({server.url("/game.zip")}, kArchive);

    EXPECT_EQ(h.outcome(), c.outcome);
    const auto left = file_contents(part);
    if (c.part_after) {
        ASSERT_TRUE(left);
        if (*c.part_after != kAnyPrefix) {
            EXPECT_EQ(left->size(), *c.part_after);
        }
        EXPECT_LE(left->size(), kArchive.size());
        EXPECT_EQ(*left, kArchive.substr(0, left->size())) << "only archive bytes, in place";
    } else {
        EXPECT_FALSE(left);
    }
    EXPECT_EQ(fs::exists(h.current_folder() / "mon-jeu" / "game.bin"), c.installed);
}

// The stall and early-close cases send exactly this many bytes and expect exactly this many kept.
const std::size_t kHalf = kArchive.size() / 2;

// Resumed cases keep the 1000 bytes already on disk. A body one byte too long or too short ends in
// network_error with the received bytes kept. A server that ignores the range or misstates it
// still yields an install. "not_found" scripts no route, so the request fails as server_error, and
// "partial_is_whole" needs no route since the file is already complete. The last argument names
// each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, DownloadFailures,
    ::testing::Values(
        FailureCase{"complete", [](auto& s) { s.on("GET", "/game.zip", serve_bytes(kArchive)); },
                    std::nullopt, "installed", std::nullopt, true},
        FailureCase{"resumed", [](auto& s) { s.on("GET", "/game.zip", serve_bytes(kArchive)); },
                    1000, "installed", std::nullopt, true},
        FailureCase{"head_never_sent", [](auto& s) { s.on("GET", "/game.zip", Script().stall()); },
                    std::nullopt, "error:network_error", std::nullopt},
        FailureCase{"stall_mid_body",
                    [](auto& s) {
                        s.on("GET", "/game.zip",
                             Script()
                                 .head(200, {{"Content-Length", length_of(kArchive.size())}})
                                 .send(kArchive.substr(0, kHalf))
                                 .stall());
                    },
                    std::nullopt, "error:network_error", kHalf},
        FailureCase{"early_close",
                    [](auto& s) {
                        s.on("GET", "/game.zip",
                             Script()
                                 .head(200, {{"Content-Length", length_of(kArchive.size())}})
                                 .send(kArchive.substr(0, kHalf))
                                 .close());
                    },
                    std::nullopt, "error:network_error", kHalf},
        FailureCase{"one_byte_too_many",
                    [](auto& s) { s.on("GET", "/game.zip", reply(200, kArchive + "x")); },
                    std::nullopt, "error:network_error", kAnyPrefix},
        FailureCase{"one_byte_short",
                    [](auto& s) {
                        s.on("GET", "/game.zip",
                             reply(200, kArchive.substr(0, kArchive.size() - 1)));
                    },
                    std::nullopt, "error:network_error", kArchive.size() - 1},
        FailureCase{
            "range_ignored",
            [](auto& s) { s.on("GET", "/game.zip", serve_bytes(kArchive, RangeMode::ignore)); },
            1000, "installed", std::nullopt, true},
        FailureCase{"range_from_zero",
                    [](auto& s) {
                        s.on("GET", "/game.zip",
                             serve_bytes(kArchive, RangeMode::wrong_content_range));
                    },
                    1000, "installed", std::nullopt, true},
        FailureCase{"range_elsewhere",
                    [](auto& s) {
                        // A 206 that starts at byte 500 when 1000 bytes are on disk is refused as
                        // network_error and leaves the partial file at 1000 bytes.
                        s.on(
                            "GET", "/game.zip",
                            reply(206, kArchive.substr(500),
                                  {{"Content-Range", "bytes 500-" + length_of(kArchive.size() - 1) +
                                                         "/" + length_of(kArchive.size())}}));
                    },
                    1000, "error:network_error", 1000},
        FailureCase{
            "range_refused",
            [](auto& s) { s.on("GET", "/game.zip", serve_bytes(kArchive, RangeMode::refuse)); },
            1000, "error:server_error", 1000},
        FailureCase{"not_found", [](auto&) {}, std::nullopt, "error:server_error", std::nullopt},
        FailureCase{"server_fault", [](auto& s) { s.on("GET", "/game.zip", reply(500, "oops")); },
                    1000, "error:server_error", 1000},
        FailureCase{"wrong_content",
                    [](auto& s) {
                        std::string bad = kArchive;
                        // Flipping the lowest bit of one byte keeps the size but breaks the
                        // digest: the outcome is corrupted, and the partial file is removed.
                        bad[100] ^= 1;
                        s.on("GET", "/game.zip", serve_bytes(bad));
                    },
                    std::nullopt, "error:corrupted", std::nullopt},
        FailureCase{
            "redirect_to_another_scheme",
            [](auto& s) { s.on("GET", "/game.zip", redirect(302, "ftp://127.0.0.1/game.zip")); },
            std::nullopt, "error:network_error", std::nullopt},
        FailureCase{"partial_is_whole", [](auto&) {}, kArchive.size(), "installed", std::nullopt,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The server is gone before the job starts, so its port refuses the connection. The job reports
// network_error and leaves the job list empty.
TEST(DownloadJob, ConnectionRefusedIsANetworkError) {
    testing::DownloadHarness h;
    std::string url;
    {
        ScriptedServer gone;
        url = gone.url("/game.zip");
    }
    h.run_job({url}, kArchive);
    EXPECT_EQ(h.outcome(), "error:network_error");
    EXPECT_TRUE(h.jobs_empty());
}

// A partial file longer than the archive is not resumed: one request without a Range header
// fetches the whole archive.
TEST(DownloadJob, PartialLongerThanTheArchiveStartsOverWithoutRange) {
    testing::DownloadHarness h;
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    fs::create_directories(h.current_folder());
    write_file(h.part(h.current_folder(), "mon-jeu"), kArchive + "extra");
    h.run_job({server.url("/game.zip")}, kArchive);
    EXPECT_EQ(h.outcome(), "installed");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(server.requests()[0].header("Range"));
}

// A partial file of exactly the archive's size skips the network and goes straight to verify;
// phases leaves out download and extract events.
TEST(DownloadJob, CompletePartialSendsNoRequestAndVerifiesAtOnce) {
    testing::DownloadHarness h;
    ScriptedServer server;
    fs::create_directories(h.current_folder());
    write_file(h.part(h.current_folder(), "mon-jeu"), kArchive);
    h.run_job({server.url("/game.zip")}, kArchive);
    EXPECT_EQ(h.phases(), (std::vector<std::string>{"verify", "installed"}));
    EXPECT_TRUE(server.requests().empty());
}

// The digest is compared without regard to case.
TEST(DownloadJob, AnUpperCaseDigestMatches) {
    testing::DownloadHarness h;
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    std::string digest = testing::sha256_of(kArchive);
    std::ranges::transform(digest, digest.begin(), [](char c) { return std::toupper(c); });
    download_job(h.context, std::make_shared<JobControl>(),
                 DownloadOrder{.folder = h.current_folder(),
                               .slug = "mon-jeu",
                               .urls = {server.url("/game.zip")},
                               .size = kArchive.size(),
                               .sha256 = digest,
                               .launch = "bin/readme.txt",
                               .version = "1.0"});
    EXPECT_EQ(h.outcome(), "installed");
}

// The redirect goes to a server on another port. That server still receives a Range built from the
// 4096 bytes on disk, and the install extracts the readme.
TEST(DownloadJob, RedirectToAnotherPortKeepsTheRange) {
    testing::DownloadHarness h;
    ScriptedServer mirror;
    mirror.on("GET", "/game.zip", serve_bytes(kArchive));
    ScriptedServer front;
    front.on("GET", "/game.zip", redirect(302, mirror.url("/game.zip")));
    fs::create_directories(h.current_folder());
    write_file(h.part(h.current_folder(), "mon-jeu"), kArchive.substr(0, 4096));

    h.run_job({front.url("/game.zip")}, kArchive);

    EXPECT_EQ(h.outcome(), "installed");
    ASSERT_EQ(mirror.requests().size(), 1u);
    EXPECT_EQ(mirror.requests()[0].header("Range"), "bytes=4096-");
    EXPECT_EQ(file_contents(h.current_folder() / "mon-jeu" / "bin" / "readme.txt"), "Bonjour");
}

// The partial path is a symbolic link to another file. The job stops with disk_error before
// sending any request and leaves the linked file as it was.
TEST(DownloadJob, PartialDownloadThatIsALinkIsNeverFollowed) {
    testing::DownloadHarness h;
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    fs::create_directories(h.current_folder());
    const fs::path victim = h.folders.scratch("victim");
    write_file(victim, "keep me");
    fs::create_symlink(victim, h.part(h.current_folder(), "mon-jeu"));

    h.run_job({server.url("/game.zip")}, kArchive);

    EXPECT_EQ(h.outcome(), "error:disk_error");
    EXPECT_EQ(file_contents(victim), "keep me");
    EXPECT_TRUE(server.requests().empty());
}

// At 200000 B/s the body, the archive plus 200000 bytes, spans several event intervals. Each
// download event must report more bytes than the last along with the full total, and the peak
// speed must pass 100000 B/s.
TEST(DownloadJob, DownloadEventsComeAtMostEvery200Milliseconds) {
    testing::DownloadHarness h;
    h.context.rate.bucket->value.rate_bps = 200'000;
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive + std::string(200'000, 'z')));
    // run_job must get the same bytes the server sends, since it takes size and digest from them.
    const std::string big = kArchive + std::string(200'000, 'z');

    const auto start = std::chrono::steady_clock::now();
    h.run_job({server.url("/game.zip")}, big);
    const auto took = std::chrono::steady_clock::now() - start;

    std::uint64_t last_done = 0;
    int downloads = 0;
    for (const auto& p : h.progress()) {
        if (p.phase != "download") continue;
        ++downloads;
        EXPECT_GT(p.done, last_done);
        EXPECT_EQ(p.total, big.size());
        last_done = p.done;
    }
    // At least 1.3 s of transfer (longer on a busy machine): one event per 200 ms that passed,
    // never one per piece.
    EXPECT_GE(downloads, 4);
    EXPECT_LE(downloads, took / 200ms + 1);
    const auto all = h.progress();
    EXPECT_GT(std::ranges::max_element(all, {}, &testing::Progress::speed)->speed, 100'000.0);
}

// Host b failed 10 minutes ago on another path, so the job tries a, then c, then b, with one
// request each. The three 404s end in server_error.
TEST(DownloadJob, MirrorsTriedFreshFirstAndFailuresRemembered) {
    testing::DownloadHarness h;
    ScriptedServer a, b, c;
    for (ScriptedServer* s : {&a, &b, &c}) s->on("GET", "/game.zip", reply(404));
    h.mirrors.record_failure(b.url("/other"), std::chrono::steady_clock::now() - 10min);

    h.run_job({a.url("/game.zip"), b.url("/game.zip"), c.url("/game.zip")}, kArchive);

    ASSERT_EQ(a.requests().size(), 1u);
    ASSERT_EQ(b.requests().size(), 1u);
    ASSERT_EQ(c.requests().size(), 1u);
    EXPECT_LT(a.requests()[0].arrived, c.requests()[0].arrived);
    EXPECT_LT(c.requests()[0].arrived, b.requests()[0].arrived);
    EXPECT_EQ(h.outcome(), "error:server_error");
    // Now every host failed just now, so the input order holds again.
    const std::vector<std::string> urls{c.url("/x"), a.url("/x"), b.url("/x")};
    EXPECT_EQ(h.mirrors.order(urls), urls);
}

// The error reported comes from the last address: b's stall gives network_error, not a's 500.
TEST(DownloadJob, LastAddressGivesTheError) {
    testing::DownloadHarness h;
    testing::use_short_bounds(h.context);
    ScriptedServer a, b;
    a.on("GET", "/game.zip", reply(500));
    b.on("GET", "/game.zip", Script().stall());
    h.run_job({a.url("/game.zip"), b.url("/game.zip")}, kArchive);
    EXPECT_EQ(h.outcome(), "error:network_error");
}

// With no address the job emits a single event, an error.
TEST(DownloadJob, NoAddressIsANetworkError) {
    testing::DownloadHarness h;
    h.run_job({}, kArchive);
    EXPECT_EQ(h.phases(), std::vector<std::string>{"error"});
    EXPECT_EQ(h.outcome(), "error:network_error");
}

// Both jobs draw from one empty bucket refilled at 400000 B/s, so their 1200000 bytes need 3 s at
// the limit; the factor of 1.05 leaves room for timing. Phases are sorted because the two jobs
// interleave.
TEST(DownloadJob, TwoJobsShareTheLimit) {
    testing::DownloadHarness h;
    constexpr std::uint64_t kRate = 400'000;
    h.context.rate.bucket->value = {
        .rate_bps = kRate, .tokens = 0.0, .last_refill = std::chrono::steady_clock::now()};
    const std::string one(600'000, 'a');
    const std::string two(600'000, 'b');
    ScriptedServer server;
    server.on("GET", "/one.zip", serve_bytes(one));
    server.on("GET", "/two.zip", serve_bytes(two));

    const auto start = std::chrono::steady_clock::now();
    // Each job runs on its own thread over the same harness context.
    std::jthread first([&] { h.run_job({server.url("/one.zip")}, one, "un"); });
    std::jthread second([&] { h.run_job({server.url("/two.zip")}, two, "deux"); });
    first.join();
    second.join();
    // Together never faster than the limit; a busy machine may only make them slower. How close
    // to the limit the throttle keeps them is the fake-clock table's and the benchmark's to say.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double rate = static_cast<double>(one.size() + two.size()) / took.count();
    EXPECT_LE(rate, 1.05 * kRate);
    // Both reached the install step (the bytes are no archive: "corrupted" afterwards).
    auto phases = h.phases();
    std::ranges::sort(phases);
    EXPECT_EQ(phases, (std::vector<std::string>{"error", "error", "verify", "verify"}));
}

}  // namespace
}  // namespace zumi
