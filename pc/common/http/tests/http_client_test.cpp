/*
 * Runs the client against local scripted servers that record each request and each connection. The
 * tests cover the headers and bodies that are sent, connection reuse, the fixed redirect, proxy
 * and TLS policy, the refusal of unsendable input, the head, read and total time bounds,
 * cancellation through stop tokens, dropping a Response, and bodies larger than the engine's
 * high-water mark. Each assertion compares what the client returned with what the server recorded.
 */
#include "common/http/http_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "common/runtime/tests/eventually.hpp"
#include "common/runtime/wake_signal.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi::http {
namespace {

using namespace std::chrono_literals;
using ::testing::Optional;
using testkit::redirect;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;
using Clock = std::chrono::steady_clock;
using zumi::testing::kPatience;

HttpClient make_client() {
    // The user agent is checked at 755. The short connect timeout keeps failures to connect from
    // waiting long.
    auto client = HttpClient::create({.user_agent = "ZumiStore/test", .connect_timeout = 2s});
    EXPECT_TRUE(client.has_value());
    return *client;
}

// Each test gets its own client, and so its own engine thread and connection pool, plus its own
// server.
class HttpClientTest : public ::testing::Test {
  protected:
    HttpClient client = make_client();
    ScriptedServer server;

    std::expected<Response, SendError> get(std::string_view path, Limits limits = {}) {
        return client.send({.url = server.url(path), .limits = limits});
    }
};

TEST_F(HttpClientTest, GetsStatusHeadersAndBody) {
    server.on("GET", "/a", reply(200, "hello", {{"X-Thing", "1"}}));
    auto response = get("/a");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status(), 200);
    EXPECT_THAT(response->header("x-thing"), Optional(std::string_view("1")));
    EXPECT_EQ(response->read_all(), "hello");

    auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_THAT(request.header("User-Agent"), Optional(std::string_view("ZumiStore/test")));
    EXPECT_THAT(request.header("Accept"), Optional(std::string_view("*/*")));
    EXPECT_FALSE(request.header("Authorization"));
}

// Each case gives the method, the body and headers to send, and what the server must record. A
// POST without a body still sends Content-Length 0. Content-Type appears only when the caller sets
// it, and Expect never appears.
TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAsGiven) {
    struct Case {
        Method method;
        std::optional<std::string> body;
        Headers headers;
        std::string_view method_sent;
        std::optional<std::string_view> content_length;
        std::optional<std::string_view> content_type;
    };
    const Case cases[] = {
        {Method::get, {}, {{"Accept", "text/event-stream"}}, "GET", {}, {}},
        {Method::post,
         R"({"a":1})",
         {{"Content-Type", "application/json"}},
         "POST",
         "7",
         "application/json"},
        {Method::post, {}, {}, "POST", "0", {}},
        {Method::put,
         "null",
         {{"Content-Type", "application/json"}},
         "PUT",
         "4",
         "application/json"},
        {Method::del, {}, {{"Authorization", "Bearer t"}}, "DELETE", {}, {}},
    };
    // A single route answers all five cases with 204.
    server.on("*", "/m", reply(204));
    for (const Case& c : cases) {
        auto response = client.send(
            {.method = c.method, .url = server.url("/m"), .headers = c.headers, .body = c.body});
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status(), 204);
    }
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(requests[i].method, c.method_sent);
        EXPECT_EQ(requests[i].body, c.body.value_or(""));
        EXPECT_EQ(requests[i].header("Content-Length"), c.content_length);
        EXPECT_EQ(requests[i].header("Content-Type"), c.content_type);
        EXPECT_FALSE(requests[i].header("Expect"));
        for (const Header& header : c.headers) {
            EXPECT_THAT(requests[i].header(header.name), Optional(std::string_view(header.value)));
        }
        // A caller's Accept replaces curl's default.
        if (c.method == Method::get) {
            EXPECT_THAT(requests[i].header("Accept"),
                        Optional(std::string_view("text/event-stream")));
        }
    }
}

// Each answer is read to its end before the next request, so the same connection can serve the
// next one.
TEST_F(HttpClientTest, SequentialRequestsReuseOneConnection) {
    server.on("GET", "/r", reply(200, "x"));
    for (int i = 0; i < 3; ++i) {
        auto response = get("/r");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->read_all(), "x");
    }
    // A second handle on the same client shares its pool.
    HttpClient copy = client;
    ASSERT_TRUE(copy.send({.url = server.url("/r")}));
    // One connection for four requests, from two handles, shows they share one pool.
    EXPECT_EQ(server.connections(), 1u);
}

// Ten redirects are within kMaxRedirects; the eleventh makes `send` fail.
TEST_F(HttpClientTest, FollowsAtMostTenRedirects) {
    server.on("GET", "/end", reply(200, "end"));
    server.redirect_chain("/ten", 10, "/end");
    server.redirect_chain("/eleven", 11, "/end");

    auto ten = get("/ten/0");
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->status(), 200);
    EXPECT_EQ(ten->read_all(), "end");

    EXPECT_EQ(get("/eleven/0").error(), SendError::failed);
}

// Redirect targets outside http and https are refused, so the transfer fails with no head.
TEST_F(HttpClientTest, RedirectsOnlyToHttpAndHttps) {
    server.on("GET", "/ftp", redirect(302, "ftp://127.0.0.1/file"));
    server.on("GET", "/file", redirect(302, "file:///etc/passwd"));
    EXPECT_EQ(get("/ftp").error(), SendError::failed);
    EXPECT_EQ(get("/file").error(), SendError::failed);
}

// requests().at(1) is the request for /here, made after /same redirected. Authorization stays on
// the same host but is dropped for the other one, while Range still goes there.
TEST_F(HttpClientTest, AuthorizationStaysOnItsHostAcrossRedirects) {
    ScriptedServer other;
    other.on("GET", "/there", reply(200, "there"));
    server.on("GET", "/here", reply(200, "here"));
    server.on("GET", "/same", redirect(302, "/here"));
    server.on("GET", "/away", redirect(302, other.url("/there")));
    Headers headers = {{"Authorization", "Bearer secret"}, {"Range", "bytes=5-"}};
    for (std::string_view path : {"/same", "/away"}) {
        auto response = client.send({.url = server.url(path), .headers = headers});
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status(), 200);
    }
    auto here = server.requests().at(1);
    EXPECT_THAT(here.header("Authorization"), Optional(std::string_view("Bearer secret")));
    auto there = other.requests().at(0);
    EXPECT_FALSE(there.header("Authorization"));
    EXPECT_THAT(there.header("Range"), Optional(std::string_view("bytes=5-")));
}

TEST_F(HttpClientTest, UsesTheProxyOfTheEnvironment) {
    ScriptedServer proxy;
    proxy.on("GET", "http://store.invalid/api/v1/games", reply(200, "[]"));
    for (const char* name : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    setenv("http_proxy", proxy.url().c_str(), 1);
    auto response = client.send({.url = "http://store.invalid/api/v1/games"});
    unsetenv("http_proxy");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->read_all(), "[]");
    EXPECT_THAT(proxy.requests().at(0).header("Host"), Optional(std::string_view("store.invalid")));
}

// The certificate cannot be verified, so the handshake fails and no request reaches the server.
TEST_F(HttpClientTest, RefusesAServerItCannotVerify) {
    ScriptedServer tls({.tls = true});
    tls.on("GET", "/", reply(200, "secret"));
    EXPECT_EQ(client.send({.url = tls.url("/")}).error(), SendError::failed);
    EXPECT_TRUE(tls.requests().empty());
}

// The bad headers are a CRLF injection, a bare LF, a NUL, a DEL, a space in the name and an empty
// name. Only the final, allowed request arrives, so the server records exactly one.
TEST_F(HttpClientTest, SendsNothingWhenAHeaderCannotBeSent) {
    server.on("GET", "/x", reply(200));
    const Headers bad[] = {
        {{"Authorization", "Bearer a\r\nX-Injected: 1"}},
        {{"Authorization", "Bearer a\nb"}},
        {{"Authorization", std::string("Bearer a\0b", 10)}},
        {{"Authorization", "Bearer \x7f"}},
        {{"Bad Name", "v"}},
        {{"", "v"}},
    };
    for (const Headers& headers : bad) {
        EXPECT_EQ(client.send({.url = server.url("/x"), .headers = headers}).error(),
                  SendError::invalid_request);
    }
    EXPECT_EQ(client.send({.url = server.url("/x") + std::string("\0", 1)}).error(),
              SendError::invalid_request);
    // Tabs and bytes above ASCII are allowed.
    EXPECT_TRUE(client.send({.url = server.url("/x"), .headers = {{"X-T", "a\tb\xc3\xa9"}}}));
    ASSERT_EQ(server.requests().size(), 1u);
}

// The server is destroyed at the end of the inner scope, so its port no longer accepts. The other
// URLs are empty, not a URL, without a host, or of a refused scheme.
TEST_F(HttpClientTest, UnusableAddressesFail) {
    std::string closed_port_url;
    {
        ScriptedServer gone;
        closed_port_url = gone.url("/");
    }
    for (std::string url : {std::string(), std::string("not a url"), std::string("http://"),
                            std::string("gopher://127.0.0.1/"), closed_port_url}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(client.send({.url = url}).error(), SendError::failed);
    }
}

// A late head must fail `send` under either a total or a head bound. A late body must pass `send`
// and then fail the read under either a total or a read bound.
TEST_F(HttpClientTest, TellsALateHeadFromALateBody) {
    // What comes late comes long after the bounds; what comes early is well within them, even on
    // a busy machine.
    constexpr auto kBound = 1s;
    server.on("GET", "/late-head", Script().pause(kPatience).then(reply(200, "null")));
    server.on("GET", "/late-body",
              Script().head(200, {{"Content-Length", "4"}}).send("nu").pause(kPatience).send("ll"));
    for (Limits limits : {Limits{.total = kBound}, Limits{.head = kBound}}) {
        EXPECT_EQ(get("/late-head", limits).error(), SendError::timed_out);
    }
    for (Limits limits : {Limits{.total = kBound}, Limits{.read = kBound}}) {
        auto response = get("/late-body", limits);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->read_all().error(), BodyError::timed_out);
    }
}

// Chunks of 0x4000 bytes keep coming. With a total of 1 s, the loop must end in an error before
// kPatience. The second request has a long total bound and must instead stop at the 1 MiB cap with
// too_large.
TEST_F(HttpClientTest, ABodyThatNeverEndsStopsAtItsBounds) {
    server.on("GET", "/endless",
              Script().head(200, {{"Transfer-Encoding", "chunked"}}).endless("4000\r\n" +
                                                                             std::string(0x4000, 'x') +
                                                                             "\r\n"));
    // Bytes queued at every read never stretch the total bound.
    auto response = get("/endless", {.total = 1s});
    ASSERT_TRUE(response);
    const auto start = std::chrono::steady_clock::now();
    std::expected<std::string, BodyError> bytes;
    do {
        bytes = response->read();
    } while (bytes && std::chrono::steady_clock::now() - start < kPatience);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error(), BodyError::timed_out);

    auto capped = get("/endless", {.total = 60s});
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->read_at_most(1 << 20).error(), BodyError::too_large);
}

// Bytes come 500 ms apart, so each read waits well under its 1.5 s bound, while the whole body
// takes about 2 s. The test would fail if the read bound were counted across reads.
TEST_F(HttpClientTest, EachReadHasItsOwnBound) {
    Script slow = Script().head(200, {{"Content-Length", "4"}});
    for (char c : std::string("abcd")) slow.pause(500ms).send(std::string(1, c));
    server.on("GET", "/drip", slow);
    auto response = get("/drip", {.head = kPatience, .read = 1500ms});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->read_all(), "abcd");  // 2 s in all, no read near 1.5 s
}

// A body closed early, a reset connection and a malformed chunk size each surface as failed when
// read, after a successful `send`.
TEST_F(HttpClientTest, BrokenBodiesFail) {
    server.on("GET", "/short", Script().head(200, {{"Content-Length", "9"}}).send("abc").close());
    server.on("GET", "/reset", Script().head(200, {{"Content-Length", "9"}}).send("abc").reset());
    server.on("GET", "/bad-chunk",
              Script().head(200, {{"Transfer-Encoding", "chunked"}}).send("zz\r\n").close());
    for (std::string_view path : {"/short", "/reset", "/bad-chunk"}) {
        SCOPED_TRACE(path);
        auto response = get(path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->read_all().error(), BodyError::failed);
    }
}

// The 100 Continue head must be skipped, a status line split across packets must still parse, and
// a body with no length must end at close.
TEST_F(HttpClientTest, SkipsInterimHeadsAndTakesOddFraming) {
    server.on("GET", "/continue",
              Script().send(
                  "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    server.on("GET", "/split",
              Script().send("HTTP/1.1 200 OK\r").pause(30ms).send("\nContent-Length: 2\r\n\r\nok"));
    server.on("GET", "/no-length", Script().head(200).send("until close").close());
    for (auto [path, body] :
         {std::pair{"/continue", "ok"}, {"/split", "ok"}, {"/no-length", "until close"}}) {
        auto response = get(path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status(), 200);
        EXPECT_EQ(response->read_all(), body);
    }
}

// A 302 that curl does not follow becomes the final head, and its body is read as usual.
TEST_F(HttpClientTest, UnfollowedRedirectIsTheAnswer) {
    server.on("GET", "/nowhere", reply(302, "moved"));
    auto response = get("/nowhere");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status(), 302);
    EXPECT_EQ(response->read_all(), "moved");
}

// The server never answers, so only the stop requested after 50 ms ends `send`.
TEST_F(HttpClientTest, StopEndsTheWaitForAHead) {
    server.on("GET", "/silent", Script().stall());
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(50ms);
        stop.request_stop();
    });
    EXPECT_EQ(client.send({.url = server.url("/silent")}, stop.get_token()).error(),
              SendError::cancelled);
}

// The live notification stream: no overall bound, a long bound per read, and a wake signal that
// ends it at once.
TEST_F(HttpClientTest, AWakeEndsALiveStreamAtOnce) {
    // One stop source serves both `send` and the reads. The wake subscription requests a stop, so
    // `notify_one` cuts short a read whose bound is 60 s.
    server.on("GET", "/stream", testkit::event_stream().chunk("data: 1\n\n").stall());
    WakeSignal wake;
    std::stop_source stop;
    WakeSignal::Subscription woken = wake.subscribe([&stop] { stop.request_stop(); });
    auto response = client.send({.url = server.url("/stream"),
                                 .headers = {{"Accept", "text/event-stream"}},
                                 .limits = {.read = 60s}},
                                stop.get_token());
    ASSERT_TRUE(response);
    EXPECT_EQ(response->read(stop.get_token()), "data: 1\n\n");

    Clock::time_point wake_time;
    std::jthread waker([&] {
        std::this_thread::sleep_for(50ms);
        wake_time = Clock::now();
        wake.notify_one();
    });
    EXPECT_EQ(response->read(stop.get_token()).error(), BodyError::cancelled);
    EXPECT_LT(Clock::now() - wake_time, 5s);  // long before the read's bound, even when busy
    EXPECT_TRUE(woken.woken());
    // The assignment drops the old Response, which abandons its stalled transfer, so the server
    // sees that connection close.
    response = client.send({.url = server.url("/stream")});  // the old one is dropped: closed
    EXPECT_TRUE(server.wait_for_client_closes(1, kPatience));
}

// The Response is dropped after one read while the body is still endless, and its destruction must
// close the connection.
TEST_F(HttpClientTest, DroppingAResponseStopsTheTransfer) {
    server.on("GET", "/endless", Script().head(200).endless(std::string(256 * 1024, 'z')));
    {
        auto response = get("/endless");
        ASSERT_TRUE(response);
        auto bytes = response->read();
        ASSERT_TRUE(bytes);
        EXPECT_FALSE(bytes->empty());
    }
    EXPECT_TRUE(server.wait_for_client_closes(1, kPatience));
}

TEST_F(HttpClientTest, LargeBodiesArriveWholeWhenReadSlowly) {
    // 24 MiB is far above the engine's 4 MiB high-water mark. Each byte depends on its position,
    // so a lost, repeated or misordered piece fails the comparison.
    std::string content(24 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    server.on("GET", "/big", testkit::serve_bytes(content));
    auto response = get("/big", {.read = kPatience});
    ASSERT_TRUE(response);
    // The pause lets the engine fill its buffer and pause the transfer, so the reads must resume
    // it repeatedly without losing bytes.
    std::this_thread::sleep_for(100ms);  // let the engine fill its buffer and pause
    std::string received;
    for (;;) {
        auto bytes = response->read();
        ASSERT_TRUE(bytes);
        if (bytes->empty()) break;
        received += *bytes;
    }
    EXPECT_TRUE(received == content);
}

TEST(HttpClientCreate, RefusesAUserAgentThatIsNoHeaderValue) {
    // A CRLF in the user agent is refused at `create`, before any request exists.
    EXPECT_FALSE(HttpClient::create({.user_agent = "Zumi\r\nX: y"}));
    EXPECT_TRUE(HttpClient::create({.user_agent = "ZumiStore/0.1.0"}));
}

}  // namespace
}  // namespace zumi::http
