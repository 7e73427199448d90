/*
 * Tests ScriptedServer from the outside, over raw TCP and, for TLS, through libcurl. RawClient
 * opens one loopback connection, writes bytes and reads them back under a receive timeout. get
 * builds a minimal HTTP/1.1 GET, so each test controls exactly what goes on the wire and checks
 * the exact bytes returned. The tests cover byte-exact scripts with pauses and gates, request
 * recording, one-shot routes, range handling and redirect chains. They also cover clients leaving
 * mid-answer, resets, TLS, and independent instances.
 */
#include "testkit/scripted_server.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/runtime/tests/eventually.hpp"

namespace zumi::testkit {
namespace {

using namespace std::chrono_literals;
using ::testing::Optional;
using zumi::testing::kPatience;

// A raw client: one connection, sends `bytes`, then reads until the server closes.
class RawClient {
  public:
    explicit RawClient(std::uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The receive timeout bounds every recv, so a server that never closes ends the read loop
        // after kPatience instead of hanging the test.
        timeval timeout{kPatience.count(), 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        EXPECT_EQ(::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~RawClient() { ::close(socket_); }

    void send(std::string_view bytes) {
        ASSERT_EQ(::send(socket_, bytes.data(), bytes.size(), 0), static_cast<long>(bytes.size()));
    }
    // Reads until `size` bytes arrived or the server closed.
    std::string receive(std::size_t size = SIZE_MAX) {
        std::string received;
        char buffer[4096];
        while (received.size() < size) {
            // Never asks for more than is still wanted, so receive(5) stops at exactly five bytes
            // even if more is on its way.
            long got = ::recv(socket_, buffer, std::min(sizeof buffer, size - received.size()), 0);
            // A return of 0 is an orderly close; a negative one is an error or the timeout. Either
            // ends the read.
            if (got <= 0) break;
            received.append(buffer, static_cast<std::size_t>(got));
        }
        return received;
    }
    // Whether nothing arrives for `duration`.
    bool quiet_for(std::chrono::milliseconds duration) {
        pollfd readable{socket_, POLLIN, 0};
        // poll returns 0 only when the time passes with nothing readable; data or a close both
        // count as not quiet.
        return ::poll(&readable, 1, static_cast<int>(duration.count())) == 0;
    }

  private:
    int socket_;
};

// Each line in extra must end in CRLF. The blank line that ends the head is added here, and no
// body is sent.
std::string get(std::string_view target, std::string_view extra = "") {
    std::string request = "GET ";
    request += target;
    request += " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    request += extra;
    return request + "\r\n";
}

TEST(ScriptedServer, SendsScriptedBytesExactly) {
    ScriptedServer server;
    server.on(
        "GET", "/raw",
        Script().send("HTTP/1.1 204 No Content\r").pause(10ms).send("\nX: y\r\n\r\nhi").close());
    RawClient client(server.port());
    client.send(get("/raw"));
    EXPECT_EQ(client.receive(), "HTTP/1.1 204 No Content\r\nX: y\r\n\r\nhi");
}

TEST(ScriptedServer, AGateHoldsTheRestUntilTheTestOpensIt) {
    ScriptedServer server;
    const auto gate = std::make_shared<Gate>();
    server.on("GET", "/held", Script().send("first").wait(gate).send(", then the rest").close());
    RawClient client(server.port());
    client.send(get("/held"));
    // Reads only the five bytes sent before the gate, then checks that nothing more comes while
    // the gate stays shut.
    EXPECT_EQ(client.receive(5), "first");
    EXPECT_TRUE(client.quiet_for(100ms));
    gate->open();
    EXPECT_EQ(client.receive(), ", then the rest");
}

TEST(ScriptedServer, RecordsEachRequestWithItsConnection) {
    ScriptedServer server;
    server.on("POST", "/echo", reply(200, "ok"));
    RawClient client(server.port());
    // Two header lines differ only in case, and both are kept. With Host and Content-Length the
    // request has four headers, and the case-insensitive lookup finds the first value, 1.
    std::string post =
        "POST /echo?x=1 HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nX-Twice: 1\r\n"
        "x-twice: 2\r\n\r\nhello";
    client.send(post);
    // Reads exactly the response length, because the connection stays open for the next request.
    EXPECT_EQ(
        client.receive(std::string_view("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok").size()),
        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // A path with no route answers 404 with an empty body on the same connection.
    client.send(get("/missing"));
    std::string_view not_found = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    EXPECT_EQ(client.receive(not_found.size()), not_found);

    ASSERT_TRUE(server.wait_for_requests(2, kPatience));
    auto requests = server.requests();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/echo?x=1");
    EXPECT_EQ(requests[0].path(), "/echo");
    EXPECT_EQ(requests[0].body, "hello");
    EXPECT_THAT(requests[0].header("x-TWICE"), Optional(std::string_view("1")));
    EXPECT_EQ(requests[0].headers.size(), 4u);
    EXPECT_EQ(requests[1].target, "/missing");
    EXPECT_EQ(requests[1].connection, requests[0].connection);
    EXPECT_LE(requests[0].arrived, requests[1].arrived);
    EXPECT_EQ(server.connections(), 1u);
}

TEST(ScriptedServer, OnceComesBeforeTheRouteAndIsUsedOnce) {
    ScriptedServer server;
    // The * method matches any verb. The GET once script is served first and then dropped, so the
    // next two requests get the route.
    server.on("*", "/x", reply(200, "route"));
    server.once("GET", "/x", reply(500, "first"));
    for (std::string_view expected : {"first", "route", "route"}) {
        RawClient client(server.port());
        // Connection: close makes the server close after each answer, so receive() reads the whole
        // response.
        client.send(get("/x", "Connection: close\r\n"));
        EXPECT_THAT(client.receive(), ::testing::EndsWith(expected));
    }
}

TEST(ScriptedServer, ServesRangesRightAndWrong) {
    struct Case {
        RangeMode mode;
        std::string range;
        std::string expected_head;
        std::string expected_body;
    };
    const Case cases[] = {
        {RangeMode::honour, "", "HTTP/1.1 200 OK", "0123456789"},
        {RangeMode::honour, "bytes=4-",
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 4-9/10", "456789"},
        {RangeMode::honour, "bytes=10-",
         "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */10", ""},
        {RangeMode::ignore, "bytes=4-", "HTTP/1.1 200 OK", "0123456789"},
        {RangeMode::wrong_content_range, "bytes=4-",
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-9/10", "0123456789"},
        {RangeMode::refuse, "bytes=4-", "HTTP/1.1 416 Range Not Satisfiable", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        ScriptedServer server;
        server.on("GET", "/file", serve_bytes("0123456789", c.mode));
        RawClient client(server.port());
        std::string extra = "Connection: close\r\n";
        if (!c.range.empty()) extra += "Range: " + c.range + "\r\n";
        client.send(get("/file", extra));
        std::string answer = client.receive();
        EXPECT_THAT(answer, ::testing::StartsWith(c.expected_head + "\r\n"));
        // The body follows the blank line, so an empty expected body means the answer ends right
        // after the head.
        EXPECT_THAT(answer, ::testing::EndsWith("\r\n\r\n" + c.expected_body));
    }
}

TEST(ScriptedServer, RedirectChainLeadsToTheTarget) {
    ScriptedServer server;
    // Three hops counted from 0: /hop/0 leads to /hop/1, /hop/1 to /hop/2, and /hop/2 to /end,
    // each as an absolute URL.
    server.redirect_chain("/hop", 3, "/end");
    const std::string expected[] = {server.url("/hop/1"), server.url("/hop/2"), server.url("/end")};
    for (int hop = 0; hop < 3; ++hop) {
        RawClient client(server.port());
        client.send(get("/hop/" + std::to_string(hop), "Connection: close\r\n"));
        EXPECT_THAT(
            client.receive(),
            ::testing::StartsWith("HTTP/1.1 302 Found\r\nLocation: " + expected[hop] + "\r\n"));
    }
}

TEST(ScriptedServer, CountsClientsThatGoDuringStallAndEndlessBody) {
    ScriptedServer server;
    server.on("GET", "/stall", reply(200).stall());
    server.on("GET", "/endless", Script().head(200).endless(std::string(64 * 1024, 'x')));
    for (std::string_view target : {"/stall", "/endless"}) {
        RawClient client(server.port());
        client.send(get(target));
        // Reading 10 bytes and then dropping the client closes the socket while the server is
        // still stalling or sending. The server must count both departures.
        client.receive(10);
    }
    EXPECT_TRUE(server.wait_for_client_closes(2, kPatience));
}

TEST(ScriptedServer, ResetAbortsTheConnection) {
    ScriptedServer server;
    // The head announces 10 bytes but only 3 are sent before the abort, so the client gets what
    // arrived, ending in abc.
    server.on("GET", "/reset", Script().head(200, {{"Content-Length", "10"}}).send("abc").reset());
    RawClient client(server.port());
    client.send(get("/reset"));
    std::string received = client.receive();
    EXPECT_THAT(received, ::testing::EndsWith("abc"));
}

// The libcurl write callback adds the chunk's size to the total. It must return the full size, or
// libcurl stops the transfer with an error.
std::size_t count_bytes(char*, std::size_t size, std::size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

TEST(ScriptedServer, TlsModeServesWithItsSelfSignedCertificate) {
    ScriptedServer server({.tls = true});
    server.on("GET", "/secure", reply(200, "secret"));
    EXPECT_TRUE(server.url("/secure").starts_with("https://127.0.0.1:"));
    // With peer verification the self-signed certificate must be rejected; without it, the 6-byte
    // body secret arrives.
    for (long verify : {1L, 0L}) {
        CURL* curl = curl_easy_init();
        std::size_t total = 0;
        curl_easy_setopt(curl, CURLOPT_URL, server.url("/secure").c_str());
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verify);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &count_bytes);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &total);
        CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        if (verify) {
            EXPECT_EQ(result, CURLE_PEER_FAILED_VERIFICATION);
        } else {
            EXPECT_EQ(result, CURLE_OK);
            EXPECT_EQ(total, 6u);
        }
    }
}

TEST(ScriptedServer, InstancesAreIndependent) {
    ScriptedServer a;
    ScriptedServer b;
    a.on("GET", "/", reply(200, "a"));
    // Each server binds its own port. b has no routes, so it answers 404, and a records nothing of
    // b's traffic.
    EXPECT_NE(a.port(), b.port());
    RawClient client(b.port());
    client.send(get("/", "Connection: close\r\n"));
    EXPECT_THAT(client.receive(), ::testing::StartsWith("HTTP/1.1 404"));
    EXPECT_TRUE(a.requests().empty());
}

}  // namespace
}  // namespace zumi::testkit
