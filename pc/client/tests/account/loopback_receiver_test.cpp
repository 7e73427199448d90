/*
 * Tests the loopback receiver that waits for the browser redirect of a Google sign-in. The first
 * part covers pure text helpers: taking the query out of a request line, picking a parameter,
 * percent-decoding it, and the fixed answer pages. The rest drives the receiver over real loopback
 * sockets. serve opens a listener on the test thread and runs google_callback_receiver on a
 * std::async thread, while round_trip plays the browser. The receiver's result arrives through the
 * future, and several tests check that the port refuses connections once that result is out.
 */
#include "client/src/account/loopback_receiver.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "client/src/account/loopback_receiver_text.hpp"
#include "common/runtime/tests/eventually.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;

TEST(LoopbackReceiverTextTest, QueryIsAfterTheFirstMarkOfTheSecondWord) {
    struct Case {
        std::string_view line, query;
    };
    // The query is everything after the first '?' of the second word, so a later '?' stays in the
    // value. Words may be split by runs of spaces, tabs or a no-break space. A target without '?',
    // or a missing second word, gives an empty query.
    const Case cases[] = {
        {"GET /?code=x&state=y HTTP/1.1\r\n", "code=x&state=y"},
        {"POST  \t /cb?a=1?b=2 HTTP/1.1\r\n", "a=1?b=2"},
        {"GET\xC2\xA0/?code=1 HTTP/1.1", "code=1"},  // a no-break space separates words too
        {"GET /favicon.ico HTTP/1.1\r\n", ""},
        {"GET", ""},
        {"", ""},
        {"GET /?code=\xFF HTTP/1.1\r\n", ""},  // not UTF-8: taken as empty
    };
    for (const Case& c : cases) EXPECT_EQ(request_line_query(c.line), c.query) << c.line;
}

TEST(LoopbackReceiverTextTest, QueryParamTakesTheFirstExactKeyWithAnEqualsSign) {
    struct Case {
        std::string_view query, key;
        std::optional<std::string_view> value;
    };
    // Keys are compared case-sensitively and without decoding, and a key without '=' is skipped so
    // the next match counts. The value comes back raw up to the next '&', so an inner '=' or "%41"
    // stays as it is.
    const Case cases[] = {
        {"code=a&code=b&state=s", "code", "a"}, {"code=&state=s", "code", ""},
        {"Code=x", "code", std::nullopt},       {"code", "code", std::nullopt},
        {"code&code=2", "code", "2"},           {"state=a=b", "state", "a=b"},
        {"x=1&&state=%41", "state", "%41"},     {"", "code", std::nullopt},
        {"%63ode=1", "code", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(query_param(c.query, c.key), c.value) << c.query;
}

TEST(LoopbackReceiverTextTest, DecodesPercentEscapesAndPlusLeniently) {
    struct Case {
        std::string_view raw, decoded;
    };
    // '+' becomes a space and escapes decode in either letter case. A '%' without two hex digits
    // is kept literally. An invalid or cut UTF-8 sequence, such as the trailing "%C3" or "%E2%82",
    // comes out as U+FFFD.
    const Case cases[] = {
        {"4%2F0Ab+c", "4/0Ab c"},
        {"%2f%2F", "//"},
        {"100%", "100%"},
        {"a%4", "a%4"},
        {"%zz1", "%zz1"},
        {"%FF", "\xEF\xBF\xBD"},
        {"%C3%A9t%C3", "\xC3\xA9t\xEF\xBF\xBD"},
        {"%E2%82x", "\xEF\xBF\xBDx"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_form_value(c.raw), c.decoded) << c.raw;
}

TEST(LoopbackReceiverTextTest, PagesHaveTheirLengths) {
    // The exact sizes pin the page texts, so any wording change must update these numbers and the
    // Content-Length the answer announces.
    EXPECT_EQ(callback_page(true).size(), 282u);
    EXPECT_EQ(callback_page(false).size(), 255u);
    EXPECT_TRUE(callback_answer(true).ends_with("Content-Length: 282\r\nConnection: close\r\n\r\n" +
                                                callback_page(true)));
    EXPECT_EQ(kNotFoundAnswer.size(), 45u);
}

// A client of the receiver: connects, sends `request` (if any) and reads the answer to its end.
std::string round_trip(int port, std::string_view request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string answer;
    // A failed connect yields the text "refused", which the tests use to see that the receiver has
    // closed its listener.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        // Reading until recv returns 0 or fails collects the whole answer, so each call waits for
        // the receiver to close the connection after replying.
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
    } else {
        answer = "refused";
    }
    ::close(fd);
    return answer;
}

struct Served {
    int port = 0;
    std::future<std::expected<GoogleCallback, ErrorCode>> outcome;
};

Served serve(std::chrono::steady_clock::duration deadline = testing::kPatience,
             std::stop_token stop = {}) {
    // The listener is opened before the thread starts, so its port is bound and known to the
    // caller before round_trip may connect.
    auto listener = LoopbackListener::open();
    EXPECT_TRUE(listener);
    Served served{listener->port(), {}};
    served.outcome =
        std::async(std::launch::async, [l = std::move(*listener), deadline, stop]() mutable {
            return google_callback_receiver(std::move(l), deadline, stop);
        });
    return served;
}

std::string request(std::string_view target) {
    // The empty line after the headers ends the request.
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";
}

TEST(LoopbackReceiverTest, AnswersEachRequestUntilOneCarriesCodeOrError) {
    const std::string ok = callback_answer(true), cancelled = callback_answer(false);
    struct Case {
        std::vector<std::pair<std::string, std::string>> requests;  // target, whole answer
        std::expected<GoogleCallback, ErrorCode> outcome;
    };
    // Requests without a usable code get the not-found answer and the receiver keeps listening;
    // the first with a code or an error ends it. The code is percent-decoded but the state is
    // returned raw. An error, or a code without state, ends as google_cancelled, and only the
    // error gets the cancelled page.
    const Case cases[] = {
        {{{"/favicon.ico", std::string(kNotFoundAnswer)},
          {"/", std::string(kNotFoundAnswer)},
          {"/?Code=x", std::string(kNotFoundAnswer)},
          {"/?code", std::string(kNotFoundAnswer)},
          {"/?state=S&code=4%2F0Ab+c", ok}},
         GoogleCallback{"4/0Ab c", "S"}},
        {{{"/?code=a&code=b&state=s%2D1", ok}}, GoogleCallback{"a", "s%2D1"}},
        {{{"/?code=&state=s", ok}}, GoogleCallback{"", "s"}},
        {{{"/?error=access_denied&state=abc", cancelled}},
         std::unexpected(Error::google_cancelled)},
        {{{"/?code=abc", ok}}, std::unexpected(Error::google_cancelled)},
    };
    for (const Case& c : cases) {
        Served served = serve();
        for (const auto& [target, answer] : c.requests)
            EXPECT_EQ(round_trip(served.port, request(target)), answer) << target;
        const auto outcome = served.outcome.get();
        ASSERT_EQ(outcome.has_value(), c.outcome.has_value()) << c.requests.back().first;
        if (outcome) {
            EXPECT_EQ(outcome->code, c.outcome->code);
            EXPECT_EQ(outcome->state, c.outcome->state);
        } else {
            EXPECT_EQ(outcome.error(), c.outcome.error());
        }
        // Once the outcome is out the listener is closed, so a late redirect is refused rather
        // than answered.
        EXPECT_EQ(round_trip(served.port, request("/?code=late&state=s")), "refused");
    }
}

TEST(LoopbackReceiverTest, AnOverlongLineIsCutAndGetsAnAnswer) {
    Served served = serve();
    // The line exceeds kMaxRequestLine and has no line ending. The receiver cuts it and answers
    // not-found, so the code past the limit is never seen, and the next proper request still
    // completes.
    const std::string line = "GET /?pad=" + std::string(kMaxRequestLine, 'x') + "&code=1&state=s";
    EXPECT_EQ(round_trip(served.port, line), kNotFoundAnswer);
    EXPECT_EQ(round_trip(served.port, request("/?code=1&state=s")), callback_answer(true));
    EXPECT_TRUE(served.outcome.get());
}

// A local connection that sends nothing, open until the end of its scope.
class SilentConnection {
  public:
    // The socket connects in the constructor and is never written to, so the receiver sees an
    // accepted connection that delivers no request line.
    explicit SilentConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SilentConnection() { ::close(fd_); }
    bool connected() const { return connected_; }

  private:
    int fd_;
    bool connected_ = false;
};

TEST(LoopbackReceiverTest, ASilentConnectionDoesNotHoldUpTheRedirect) {
    // The deadline allows four request-line timeouts, and two silent peers stay open while the
    // redirect is sent. The outcome must be ready within half a timeout of the answer, so ending
    // does not wait for the silent peers to time out.
    Served served = serve(kRequestLineTimeout * 4);
    SilentConnection silent(served.port);
    ASSERT_TRUE(silent.connected());
    SilentConnection another(served.port);
    EXPECT_EQ(round_trip(served.port, request("/?code=c&state=s")), callback_answer(true));
    ASSERT_EQ(served.outcome.wait_for(kRequestLineTimeout / 2), std::future_status::ready);
    const auto outcome = served.outcome.get();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->code, "c");
}

// Lowers the process's soft limit of open descriptors to `headroom` above those open now, for
// the life of the object.
class DescriptorLimit {
  public:
    explicit DescriptorLimit(std::size_t headroom) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        std::size_t open = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++open;
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, open + headroom);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

  private:
    rlimit saved_{};
};

TEST(LoopbackReceiverTest, AFloodOfLocalConnectionsDoesNotUseUpTheDescriptors) {
    // Both ends of each loopback connection live in this process. A receiver keeping the whole
    // flood would therefore need about 16 × kMaxPendingRequests descriptors, against the 10 ×
    // allowed below.
    constexpr std::size_t kFlood = 8 * kMaxPendingRequests;
    // serve runs before the limit is lowered, so the listener is already open. The 60-second
    // deadline keeps the receiver from ending before the flood is in place.
    Served served = serve(60s);
    // Room for the flood's own ends, the receiver's share and the redirect, not for a receiver
    // that would hold every connection.
    DescriptorLimit limit(kFlood + 2 * kMaxPendingRequests);
    std::vector<std::unique_ptr<SilentConnection>> flood;
    for (std::size_t i = 0; i < kFlood; ++i) {
        flood.push_back(std::make_unique<SilentConnection>(served.port));
        ASSERT_TRUE(flood.back()->connected()) << i;
    }
    EXPECT_EQ(round_trip(served.port, request("/?code=c&state=s")), callback_answer(true));
    const auto outcome = served.outcome.get();
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(outcome->code, "c");
}

TEST(LoopbackReceiverTest, EndsCancelledAtTheDeadlineOrOnStop) {
    {
        // With no request at all, the receiver ends cancelled at its 100 ms deadline and then
        // refuses connections.
        Served served = serve(100ms);
        EXPECT_EQ(served.outcome.get(), std::unexpected(Error::google_cancelled));
        EXPECT_EQ(round_trip(served.port, request("/?code=1&state=s")), "refused");
    }
    {
        // A connection that sends nothing does not hold the receiver past its deadline.
        Served served = serve(300ms);
        SilentConnection silent(served.port);
        ASSERT_TRUE(silent.connected());
        // 5 s is far past the 300 ms deadline, which bounds how long a silent peer may hold the
        // receiver.
        EXPECT_EQ(served.outcome.wait_for(5s), std::future_status::ready);
        EXPECT_EQ(served.outcome.get(), std::unexpected(Error::google_cancelled));
    }
    {
        std::stop_source stop;
        Served served = serve(testing::kPatience, stop.get_token());
        // Stopping right after the start must end the receiver within half the patience, well
        // before its own deadline.
        stop.request_stop();
        EXPECT_EQ(served.outcome.wait_for(testing::kPatience / 2), std::future_status::ready);
        EXPECT_EQ(served.outcome.get(), std::unexpected(Error::google_cancelled));
    }
}

}  // namespace
}  // namespace zumi
