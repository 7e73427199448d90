/*
 * Tests the live notification loop: LiveBackoff's waits on their own, then start_live_loop run on
 * a Runtime against a scripted server. The loop opens kNotificationStreamPath with the session
 * token, parses its events and hands them to the sink and desktop notifications, and between
 * connections waits as LiveBackoff says, cut short by a wake on the Live it shares with the
 * reconnect command. Timings shrink the delays to milliseconds and stretch waits the tests must
 * never see to kPatience.
 */
#include "client/src/social/live_loop.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "client/src/api/api_client.hpp"
#include "client/src/social/live_stream.hpp"
#include "client/src/app/settings_commands.hpp"
#include "client/tests/client_folders.hpp"
#include "client/tests/waiting_sink.hpp"
#include "shell/facilities/fakes/fake_desktop_notifications.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using Shown = shell::FakeDesktopNotifications::Shown;
using ::testing::ElementsAre;
using testkit::event_stream;
using testkit::reply;
using testkit::Script;

using testing::kPatience;
constexpr auto kQuiet = 300ms;   // how long nothing must happen
// The loop's delays in the tests, long enough that a doubled one stands out from the slack.
constexpr auto kFirstDelay = 200ms;
// Twice the first delay, so the very first failure's doubled wait already reaches the cap.
constexpr auto kMaxDelay = 2 * kFirstDelay;
// The server times requests on arrival, a little after the client started them (more on a
// loaded machine).
constexpr auto kSlack = 150ms;

TEST(LiveBackoff, WaitsAfterEachKindOfCycle) {
    LiveBackoff backoff{LiveTimings{}};
    // With default timings failures wait 10s doubling to a 60s cap, and an ended stream waits 5s
    // and resets the doubling. Unauthorized, signed_out and woken waits leave the count alone: the
    // failure after the 3600s wait is 20s, and after signed_out and woken it is 40s.
    const struct {
        CycleEnd end;
        std::chrono::seconds wait;
    } steps[] = {
        {CycleEnd::failed, 10s},       {CycleEnd::failed, 20s},         {CycleEnd::failed, 40s},
        {CycleEnd::failed, 60s},       {CycleEnd::failed, 60s},         {CycleEnd::ended, 5s},
        {CycleEnd::failed, 10s},       {CycleEnd::unauthorized, 3600s}, {CycleEnd::failed, 20s},
        {CycleEnd::signed_out, 3600s}, {CycleEnd::woken, 0s},           {CycleEnd::failed, 40s},
        {CycleEnd::ended, 5s},         {CycleEnd::ended, 5s},
    };
    int index = 0;
    for (const auto& step : steps) {
        EXPECT_EQ(backoff.wait_after(step.end), step.wait) << "step " << index++;
    }
}

using testing::WaitingSink;

class LiveLoopTest : public ::testing::Test {
  protected:
    void start() {
        auto http = build_http_client();
        ASSERT_TRUE(http);
        // Foreground is an atomic read through the lambda, so tests may flip it while the loop
        // runs.
        start_live_loop(runtime,
                        LiveContext{
                            .live = live,
                            .client = {.http = *http, .base_url = server.url()},
                            .events = sink,
                            .notifications = notifications,
                            .main_window_in_foreground = [this] { return foreground.load(); },
                            .env = home.env(),
                            .timings = timings,
                        });
    }
    void wake() {
        // Both notify forms are sent, yet AWakeCutsAStreamAndReconnectsAtOnce expects a single
        // reconnection from this.
        live.wake->notify_all();
        live.wake->notify_one();
    }
    // Waits for the stream's `count`th request; gives the time between it and the one before.
    std::chrono::steady_clock::duration gap_before(std::size_t count) {
        EXPECT_TRUE(server.wait_for_requests(count, kPatience)) << "request " << count;
        auto requests = server.requests();
        // Returns a zero gap when the request never came or count is below 2, so the EXPECT_GE
        // that follows fails instead of indexing out of range. For count 3 it is the arrival of
        // request 3 minus that of request 2.
        if (requests.size() < count || count < 2) return {};
        return requests[count - 1].arrived - requests[count - 2].arrived;
    }
    bool no_request_beyond(std::size_t count) {
        // True when request count + 1 does not arrive within kQuiet.
        return !server.wait_for_requests(count + 1, kQuiet);
    }

    testkit::ScriptedServer server;
    testing::ClientFolders home;
    std::shared_ptr<WaitingSink> sink = std::make_shared<WaitingSink>();
    std::shared_ptr<shell::FakeDesktopNotifications> notifications =
        std::make_shared<shell::FakeDesktopNotifications>();
    std::atomic<bool> foreground = false;
    Live live;
    // Waits that the tests must never sit through are as long as their patience.
    LiveTimings timings{.first_delay = kFirstDelay,
                        .max_delay = kMaxDelay,
                        .long_wait = kPatience,
                        .read_bound = kPatience,
                        .head_bound = kPatience,
                        .max_pending = kLiveMaxPending};
    // Declared last, so it is destroyed first and the loop stops before the Live, sink and server
    // it uses.
    Runtime runtime;  // first to go: its shutdown ends the loop
};

TEST_F(LiveLoopTest, SignedOutSendsNothingUntilTheReconnectCommandWakesIt) {
    server.on("GET", std::string(kNotificationStreamPath), event_stream().stall());
    start();
    // Signed out, the loop sends nothing within kQuiet.
    EXPECT_TRUE(no_request_beyond(0));

    home.sign_in("tok-1");
    Presence presence;
    // The reconnect command wakes both the live loop and the presence heartbeat, as the last check
    // shows.
    notifications_reconnect(live, presence, [] {});
    ASSERT_TRUE(server.wait_for_requests(1, kPatience));
    const auto request = server.requests()[0];
    EXPECT_EQ(request.target, kNotificationStreamPath);
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(request.header("Accept"), "text/event-stream");
    EXPECT_TRUE(presence.wake->wait_for(0ms)) << "the heartbeat was woken too";
}

TEST_F(LiveLoopTest, EventsReachThePageAndPushedOnesTheDesktop) {
    home.sign_in("tok");
    // The ": hello" comment yields nothing; the first event's data comes out re-dumped with sorted
    // keys, and the friends event, split over two chunks, arrives only with its blank line.
    server.on(
        "GET", std::string(kNotificationStreamPath),
        event_stream()
            .chunk(": hello\n\ndata: {\"unread\":1,\"notification\":{\"push\":true,"
                   "\"kind\":\"friend_accepted\",\"data\":{\"display_name\":\"Ravo\"}}}\r\n\r\n")
            .chunk("event: friends\n")
            .chunk("\n")
            .stall());
    start();
    // Sink entries read as name, a space, then the payload.
    ASSERT_TRUE(sink->wait_for(2));
    EXPECT_THAT(sink->events(),
                ElementsAre(R"(notifications {"notification":{"data":{"display_name":"Ravo"},)"
                            R"("kind":"friend_accepted","push":true},"unread":1})",
                            "friends null"));
    EXPECT_THAT(notifications->shown(), ElementsAre(Shown{"Ravo a accepté ta demande d'ami",
                                                          "Vous êtes maintenant amis."}));
}

TEST_F(LiveLoopTest, NoToastWhileTheMainWindowIsInTheForeground) {
    home.sign_in("tok");
    foreground = true;
    server.on("GET", std::string(kNotificationStreamPath),
              event_stream()
                  .chunk("data: {\"notification\":{\"push\":true}}\n\nevent: friends\n\n")
                  .stall());
    start();
    ASSERT_TRUE(sink->wait_for(2));
    EXPECT_TRUE(notifications->shown().empty());
}

TEST_F(LiveLoopTest, AWakeCutsAStreamAndReconnectsAtOnce) {
    home.sign_in("tok");
    timings.first_delay = timings.max_delay = kPatience;  // only a wake can be quick
    server.on("GET", std::string(kNotificationStreamPath), event_stream().stall());
    start();
    ASSERT_TRUE(server.wait_for_requests(1, kPatience));
    wake();
    // The wake closes the stalled connection, and a new request follows well within the kPatience
    // delays.
    EXPECT_TRUE(server.wait_for_client_closes(1, kPatience));
    EXPECT_TRUE(server.wait_for_requests(2, kPatience));
    EXPECT_TRUE(no_request_beyond(2)) << "one wake, one reconnection";
}

TEST_F(LiveLoopTest, FailuresBackOffAndAnEndedStreamReconnectsSoon) {
    home.sign_in("tok");
    const std::string path(kNotificationStreamPath);
    // 500, 503 and 404 are failures; a stream that ends after one event and a 204 with no body
    // both count as ended.
    server.once("GET", path, reply(500));
    server.once("GET", path, reply(503));
    server.once("GET", path, reply(404));
    server.once("GET", path, event_stream().chunk("data: 1\n\n").last_chunk());
    server.once("GET", path, reply(204));
    server.on("GET", path, event_stream().stall());
    start();
    // After the first failure the wait is 2 x 200ms = 400ms, already kMaxDelay; kSlack allows for
    // the server timing arrivals late.
    EXPECT_GE(gap_before(2), 2 * kFirstDelay - kSlack);  // twice the first delay
    EXPECT_GE(gap_before(3), kMaxDelay - kSlack);        // capped
    EXPECT_GE(gap_before(4), kMaxDelay - kSlack);
    EXPECT_GE(gap_before(5), kFirstDelay - kSlack);  // ended: back to the first delay
    EXPECT_GE(gap_before(6), kFirstDelay - kSlack);  // an empty 2xx body ended too
    // The last route stalls, so no seventh request comes within kQuiet.
    EXPECT_TRUE(no_request_beyond(6));
}

TEST_F(LiveLoopTest, UnauthorizedWaitsTheLongWaitAndKeepsTheSession) {
    home.sign_in("tok");
    server.on("GET", std::string(kNotificationStreamPath),
              reply(401, R"({"code":"unauthorized"})"));
    start();
    ASSERT_TRUE(server.wait_for_requests(1, kPatience));
    // The wait after a 401 is long_wait, here kPatience, so no retry comes within kQuiet; only the
    // wake below brings one.
    EXPECT_TRUE(no_request_beyond(1));
    EXPECT_TRUE(std::filesystem::exists(home.local_data() / "session.json"));
    wake();
    EXPECT_TRUE(server.wait_for_requests(2, kPatience));
}

TEST_F(LiveLoopTest, ASilentStreamEnds) {
    home.sign_in("tok");
    timings.read_bound = 100ms;
    server.on("GET", std::string(kNotificationStreamPath),
              event_stream().chunk(": hi\n\n").stall());
    start();
    // A silent stream counts as ended, not failed, so the loop then waits only the first delay.
    EXPECT_GE(gap_before(2), timings.read_bound + kFirstDelay - kSlack);  // silence, then the delay
}

TEST_F(LiveLoopTest, AnAnswerHeadThatNeverComesCountsAsAFailure) {
    home.sign_in("tok");
    timings.head_bound = 100ms;
    // Script().stall() never sends an answer head, so the request runs into head_bound.
    server.on("GET", std::string(kNotificationStreamPath), Script().stall());
    start();
    // The bound, then twice the first delay.
    EXPECT_GE(gap_before(2), timings.head_bound + 2 * kFirstDelay - kSlack);
}

TEST_F(LiveLoopTest, AnEventThatOutgrowsTheBufferEndsTheStream) {
    home.sign_in("tok");
    timings.max_pending = 64;
    server.once(
        "GET", std::string(kNotificationStreamPath),
        event_stream().chunk("data: " + std::string(40, 'x')).chunk(std::string(40, 'y')).stall());
    server.on("GET", std::string(kNotificationStreamPath), event_stream().stall());
    start();
    EXPECT_TRUE(server.wait_for_client_closes(1, kPatience));
    EXPECT_GE(gap_before(2), kFirstDelay - kSlack);  // ended
    // The half-received event never reached the sink.
    EXPECT_TRUE(sink->events().empty());
}

TEST_F(LiveLoopTest, TheRuntimesStopEndsALoopThatStreams) {
    home.sign_in("tok");
    server.on("GET", std::string(kNotificationStreamPath), event_stream().stall());
    start();
    ASSERT_TRUE(server.wait_for_requests(1, kPatience));
    const auto asked = std::chrono::steady_clock::now();
    runtime.shutdown();
    // read_bound is kPatience, so returning well within half of it shows shutdown cuts the stalled
    // read short.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kPatience / 2);
    EXPECT_TRUE(server.wait_for_client_closes(1, kPatience));
}

}  // namespace
}  // namespace zumi
