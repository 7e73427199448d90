/*
 * Tests presence reporting. is_away and presence_update_body build what is sent, PresenceHeartbeat
 * decides on each beat() whether to PUT it, and start_presence_loop runs the beats on a Runtime.
 * The fixture gives each heartbeat a PresenceContext that shares the test's Presence, FakeIdle and
 * FakeClock. That lets a test change idle time, the running game and the clock between beats, then
 * read the sent bodies back from the scripted server. The server answers every presence PUT with
 * 204 unless a test queues other answers first.
 */
#include "client/src/social/presence_loop.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "client/src/play/launch.hpp"
#include "client/tests/client_folders.hpp"
#include "common/json/value.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Optional;
using testkit::reply;
using testkit::ScriptedServer;
using zumi::testing::kPatience;

constexpr std::string_view kHere = R"({"away":false,"game":null,"source":"pc"})";
constexpr std::string_view kAway = R"({"away":true,"game":null,"source":"pc"})";
constexpr std::string_view kPlaying = R"({"away":false,"game":"baobab-legends","source":"pc"})";

// Holds the idle time the test sets. The mutex guards it because the presence loop's thread reads
// it while the test writes it. It starts at 0 ms, so the user counts as here.
class FakeIdle final : public platform::IdleSource {
  public:
    std::optional<std::chrono::milliseconds> idle_time() override {
        std::lock_guard lock(mutex_);
        return idle_;
    }
    void set(std::optional<std::chrono::milliseconds> idle) {
        std::lock_guard lock(mutex_);
        idle_ = idle;
    }

  private:
    std::mutex mutex_;
    std::optional<std::chrono::milliseconds> idle_ = 0ms;
};

// A monotonic clock that only the test moves.
class FakeClock {
  public:
    // Each returned clock function holds the shared counter, so advances made after context()
    // still show in the heartbeat's copy. Readings are whole seconds from the steady clock's
    // epoch, starting at 1000.
    MonotonicClock clock() const {
        return [seconds = seconds_] {
            return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds->load()));
        };
    }
    void advance(std::chrono::seconds by) { *seconds_ += by.count(); }

  private:
    std::shared_ptr<std::atomic<std::int64_t>> seconds_ =
        std::make_shared<std::atomic<std::int64_t>>(1000);
};

class PresenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folders.sign_in("tok");
        server.on("PUT", "/api/v1/me/presence", reply(204));
    }

    // cycle defaults to kPresenceCycle. The loop tests pass their own value to control how often
    // the loop beats by itself.
    PresenceContext context(std::chrono::steady_clock::duration cycle = kPresenceCycle) const {
        return {.client = {.http = *http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}),
                           .base_url = server.url()},
                .presence = presence,
                .idle = idle,
                .env = folders.env(),
                .clock = time.clock(),
                .cycle = cycle};
    }
    std::vector<std::string> bodies() const {
        std::vector<std::string> sent;
        for (const auto& request : server.requests()) sent.push_back(request.body);
        return sent;
    }
    void sign_out() const { std::filesystem::remove(folders.local_data() / "session.json"); }
    // What the game launcher does at a game's start and end.
    void now_playing(std::optional<std::string> slug) const {
        // Hands set_now_playing both the game state and the wake. The loop test relies on this to
        // reach a loop whose cycle is an hour.
        set_now_playing(*presence.game, *presence.wake, std::move(slug));
    }

    testing::ClientFolders folders;
    ScriptedServer server;
    Presence presence;
    std::shared_ptr<FakeIdle> idle = std::make_shared<FakeIdle>();
    FakeClock time;
};

// The threshold is 600 000 ms, which is ten minutes, so 599 999 ms still counts as here. An idle
// time that cannot be read counts as here, not away.
TEST(PresenceAway, AfterTenMinutesWithoutInput) {
    struct Case {
        std::optional<std::chrono::milliseconds> idle;
        bool away;
    };
    const Case cases[] = {
        {std::nullopt, false},          {0ms, false}, {599'999ms, false}, {600'000ms, true},
        {std::chrono::hours(24), true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_away(c.idle), c.away);
}

TEST(PresenceBody, HasItsThreeMembersInByteOrder) {
    EXPECT_EQ(json::dump_compact(presence_update_body(false, std::nullopt)), kHere);
    EXPECT_EQ(json::dump_compact(presence_update_body(true, "baobab-legends")),
              R"({"away":true,"game":"baobab-legends","source":"pc"})");
}

// Beats every 15 s over five minutes with nothing changing. An unchanged body is resent only once
// enough time has passed, so the beats at 15, 30 and 45 s stay silent and the one at 60 s sends,
// giving six sends in all.
TEST_F(PresenceTest, UnchangedPresenceGoesOutAboutOnceAMinute) {
    PresenceHeartbeat heartbeat(context());
    std::vector<int> sent_at;
    for (int second = 0; second <= 300; second += 15) {
        std::size_t before = server.requests().size();
        heartbeat.beat();
        if (server.requests().size() > before) sent_at.push_back(second);
        time.advance(15s);
    }
    EXPECT_THAT(sent_at, ElementsAre(0, 60, 120, 180, 240, 300));
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.method, "PUT");
        EXPECT_EQ(request.target, "/api/v1/me/presence");
        EXPECT_EQ(request.body, kHere);
        EXPECT_THAT(request.header("Authorization"), Optional(std::string_view("Bearer tok")));
        EXPECT_THAT(request.header("Content-Type"), Optional(std::string_view("application/json")));
    }
}

// Pins the freshness edge: after 58 s the last send still stands, and after 59 s the body is
// resent.
TEST_F(PresenceTest, FiftyEightWholeSecondsStillCountAsFresh) {
    PresenceHeartbeat heartbeat(context());
    heartbeat.beat();
    time.advance(58s);
    heartbeat.beat();
    EXPECT_EQ(server.requests().size(), 1u);
    time.advance(1s);
    heartbeat.beat();
    EXPECT_EQ(server.requests().size(), 2u);
}

// The clock never moves here, so every send comes from a changed body. Setting the same game
// twice, or staying away, sends nothing new.
TEST_F(PresenceTest, ChangesGoOutAtTheNextBeat) {
    PresenceHeartbeat heartbeat(context());
    heartbeat.beat();  // here
    idle->set(600'000ms);
    heartbeat.beat();         // away
    heartbeat.beat();         // unchanged
    idle->set(std::nullopt);  // an idle time that cannot be told: here
    presence.game->set("baobab-legends");
    heartbeat.beat();  // playing
    presence.game->set("baobab-legends");
    heartbeat.beat();  // the same game
    presence.game->set(std::nullopt);
    heartbeat.beat();  // here again
    EXPECT_THAT(bodies(), ElementsAre(kHere, kAway, kPlaying, kHere));
}

// Queued answers come first, then the default 204. Beat 0 gets the 500 and beat 1 at 15 s resends.
// The 200 with a body does not settle it either, since beat 2 at 30 s sends a third time. The 204
// then keeps beat 3 at 45 s quiet.
TEST_F(PresenceTest, AFailedUpdateIsSentAgainAtTheNextBeat) {
    server.once("PUT", "/api/v1/me/presence", reply(500, R"({"code":"internal"})"));
    server.once("PUT", "/api/v1/me/presence", reply(200, "{}"));  // not an empty answer
    PresenceHeartbeat heartbeat(context());
    for (int beat = 0; beat < 4; ++beat) {
        heartbeat.beat();
        time.advance(15s);
    }
    EXPECT_THAT(bodies(), ElementsAreArray(std::vector<std::string_view>(3, kHere)));
}

TEST_F(PresenceTest, SigningOutForgetsTheLastPresence) {
    PresenceHeartbeat heartbeat(context());
    heartbeat.beat();
    sign_out();
    heartbeat.beat();
    EXPECT_EQ(server.requests().size(), 1u);
    folders.sign_in("tok-2");
    heartbeat.beat();  // within the minute, yet sent: the last presence was forgotten
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[1].header("Authorization"), Optional(std::string_view("Bearer tok-2")));
}

TEST_F(PresenceTest, NeverSendsWithoutASession) {
    sign_out();
    PresenceHeartbeat heartbeat(context());
    for (int beat = 0; beat < 3; ++beat) {
        heartbeat.beat();
        time.advance(60s);
    }
    EXPECT_TRUE(server.requests().empty());
}

// The one-hour cycle keeps the loop from beating on its own during the test. Each send after the
// first therefore comes from a game change or the explicit wake.
TEST_F(PresenceTest, LoopWakesForGameStartAndEndAndForReconnects) {
    Runtime runtime;
    start_presence_loop(runtime, context(std::chrono::hours(1)));
    ASSERT_TRUE(server.wait_for_requests(1, kPatience));

    now_playing("baobab-legends");
    ASSERT_TRUE(server.wait_for_requests(2, kPatience));
    server.once("PUT", "/api/v1/me/presence", reply(503));
    now_playing(std::nullopt);
    ASSERT_TRUE(server.wait_for_requests(3, kPatience));

    // The update failed; a reconnect wakes the loop, which sends it again at once.
    presence.wake->notify_one();
    ASSERT_TRUE(server.wait_for_requests(4, kPatience));

    runtime.shutdown();  // the runtime's stop ends the loop
    EXPECT_THAT(bodies(), ElementsAre(kHere, kPlaying, kHere, kHere));
}

TEST_F(PresenceTest, LoopBeatsEveryCycle) {
    // Each failure makes the next cycle send again, without any wake.
    for (int failure = 0; failure < 3; ++failure) {
        server.once("PUT", "/api/v1/me/presence", reply(503));
    }
    Runtime runtime;
    // With a 20 ms cycle, three queued 503s followed by the default 204 make four requests.
    start_presence_loop(runtime, context(20ms));
    EXPECT_TRUE(server.wait_for_requests(4, kPatience));
}

}  // namespace
}  // namespace zumi
