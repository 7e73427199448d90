/*
 * Tests the Google sign-in command end to end. The fake store serves the authorization page, and a
 * fake browser visits each opened address on its own thread. Each case scripts what the browser
 * does (follow the redirect, send a refusal, alter the state or challenge, hold a silent
 * connection, or do nothing). It then checks the outcome, the page the browser got, the opened
 * URL's shape, whether the old session survived and how often focus was requested. Further tests
 * cover stopping before any browser opens and reading the Google config body.
 */
#include "client/src/account/google_sign_in.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "client/src/account/loopback_receiver_text.hpp"
#include "client/src/account/pkce.hpp"
#include "client/src/api/session_file.hpp"
#include "client/tests/account_test_support.hpp"
#include "common/files/unique_fd.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "shell/facilities/fakes/fake_opener.hpp"
#include "testkit/store/fake_store.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using testing::code;
using testing::DataHome;

// What the authorization URL carries, decoded.
std::string url_param(const std::string& url, std::string_view key) {
    // The query starts after the first '?'. Without one, find returns npos, +1 wraps to 0, and the
    // whole text is searched. A missing key decodes as the empty text.
    const std::string_view query = std::string_view(url).substr(url.find('?') + 1);
    return decode_form_value(query_param(query, key).value_or(""));
}

// `text` with its first character replaced by another one.
std::string first_changed(const std::string& text) {
    // Guarantees a different value: a text starting with 'A' gets 'B' and any other gets 'A'.
    return (text.starts_with('A') ? "B" : "A") + text.substr(1);
}

// Replaces the value of a pair found as "&key=" up to the next '&'. The key must therefore come
// after the first pair and before the last.
std::string with_param(const std::string& url, std::string_view key, std::string_view value) {
    const std::string mark = "&" + std::string(key) + "=";
    const std::size_t start = url.find(mark) + mark.size();
    return url.substr(0, start) + std::string(value) + url.substr(url.find('&', start));
}

// A browser that the sign-in opens: each visit runs on a thread of its own, like a browser that
// loads the page while the program goes on, with the shared HTTP client (redirects followed).
class FakeBrowser final : public shell::Opener {
  public:
    using Visit = std::function<void(const std::string& url, FakeBrowser& browser)>;
    FakeBrowser(http::HttpClient client, Visit visit)
        : client_(std::move(client)), visit_(std::move(visit)) {}
    ~FakeBrowser() override { close(); }

    // Addresses outside the opener's scope are refused without a visit. Each accepted one is
    // recorded and gets its own thread.
    std::expected<void, std::string> open_url(std::string_view url) override {
        if (!shell::url_in_opener_scope(url)) return std::unexpected("scope");
        std::lock_guard lock(mutex_);
        opened_.emplace_back(url);
        // The thread uses `this`, so close() must join it before destruction, which the destructor
        // ensures.
        visits_.emplace_back([this, address = std::string(url)] { visit_(address, *this); });
        return {};
    }

    // Loads an address to its end, as a tab does, and keeps the page.
    void load(const std::string& url) {
        // A failed request or read leaves an empty page, so a case that shows nothing reads as ""
        // rather than none.
        auto response = client_.send({.url = url, .limits = {.total = testing::kPatience}});
        std::string page = response ? response->read_all().value_or("") : "";
        std::lock_guard lock(mutex_);
        last_page_ = std::move(page);
    }

    // Opens a connection to the receiver and keeps it silent until the browser closes.
    void stay_silent(const std::string& redirect_uri) {
        // The port is read after the last ':' of the redirect URI. The connection is opened but
        // never written to, and the socket is kept until close() so the receiver sees a client
        // that sends nothing.
        UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(
            std::stoi(redirect_uri.substr(redirect_uri.rfind(':') + 1))));
        ::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        std::lock_guard lock(mutex_);
        silent_.push_back(std::move(socket));
    }

    // Waits for the visits to end and drops the silent connections.
    void close() {
        for (std::thread& visit : visits_) visit.join();
        visits_.clear();
        // Silent connections are dropped only after the visits have ended.
        silent_.clear();
    }

    std::vector<std::string> opened() {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    std::optional<std::string> last_page() {
        std::lock_guard lock(mutex_);
        return last_page_;
    }

  private:
    http::HttpClient client_;
    Visit visit_;
    std::mutex mutex_;
    std::vector<std::string> opened_;
    std::vector<std::thread> visits_;
    std::vector<UniqueFd> silent_;
    std::optional<std::string> last_page_;
};

// A store with no games or users, a welcome balance of 5000 and the given desktop client id.
std::string seed(std::string_view client_id) {
    return R"({"welcome_balance_mga": 5000, "games": [], "users": [],
               "google": {"desktop_client_id": ")" +
           std::string(client_id) + R"(", "email": "gina@zumi.test"}})";
}

class GoogleSignInTest : public ::testing::Test {
  protected:
    // Can run again after stop(), which gives a store with another seed.
    void start_store(std::string_view client_id) {
        const auto dir = home.root() / "seed";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "seed.json") << seed(client_id);
        auto started =
            testkit::store::FakeStore::start({.seed = dir / "seed.json", .archives = dir});
        ASSERT_TRUE(started) << started.error();
        store = std::move(*started);
        client.base_url = store->base_url();
    }

    // Counts focus requests, and points the authorization base at the fake store so that its page
    // stands in the place of Google's.
    std::expected<std::string, ErrorCode> sign_in(
        shell::Opener& opener, std::chrono::milliseconds deadline = testing::kPatience) {
        return account_google(client, opener, runtime, [this] { ++focus_requests; }, home.env(),
                              {.authorization_base = store->base_url(), .deadline = deadline});
    }

    DataHome home;
    std::unique_ptr<testkit::store::FakeStore> store;
    ApiClient client = testing::make_client("");  // sends to the store once it runs
    Runtime runtime;
    std::atomic<int> focus_requests = 0;
};

TEST_F(GoogleSignInTest, SignsInThroughTheBrowserAndTheStoresAuthorizationPage) {
    start_store("client test.apps");
    const std::string success = callback_page(true), cancelled = callback_page(false);
    const std::string other_challenge = pkce_challenge(*random_urlsafe(32));
    using Visit = FakeBrowser::Visit;
    struct Case {
        std::string name;
        Visit visit;
        std::optional<std::string> failure;  // none: signed in
        std::optional<std::string> last_page;
        std::chrono::milliseconds deadline = testing::kPatience;
    };
    // Any callback that carries a code shows the success page even when the sign-in then fails. A
    // refusal or missing state gives google_cancelled, an altered state gives google_refused, and
    // a mismatched challenge fails at the exchange with invalid_grant. A silent or absent return
    // ends at the short deadline as google_cancelled.
    const Case cases[] = {
        {"follows the redirect", [](auto& url, FakeBrowser& b) { b.load(url); }, {}, success},
        {"asks for an icon first",
         [](auto& url, FakeBrowser& b) {
             b.load(url_param(url, "redirect_uri") + "/favicon.ico");
             b.load(url);
         },
         {},
         success},
        {"user refuses",
         [](auto& url, FakeBrowser& b) {
             b.load(url_param(url, "redirect_uri") +
                    "/?error=access_denied&state=" + url_param(url, "state"));
         },
         "google_cancelled", cancelled},
        {"another state comes back",
         [](auto& url, FakeBrowser& b) {
             // The changed state goes to the store's page, which sends it back on the redirect.
             b.load(with_param(url, "state", first_changed(url_param(url, "state"))));
         },
         "google_refused", success},
        {"no state comes back",
         [](auto& url, FakeBrowser& b) { b.load(url_param(url, "redirect_uri") + "/?code=abc"); },
         "google_cancelled", success},
        {"the code was asked for another verifier",
         [&other_challenge](auto& url, FakeBrowser& b) {
             // The challenge of a fresh verifier, so the issued code does not match the verifier
             // the client holds.
             b.load(with_param(url, "code_challenge", other_challenge));
         },
         "invalid_grant", success},
        {"a connection sends nothing",
         [](auto& url, FakeBrowser& b) { b.stay_silent(url_param(url, "redirect_uri")); },
         "google_cancelled", std::nullopt, 300ms},
        {"the browser never comes back", [](auto&, FakeBrowser&) {}, "google_cancelled",
         std::nullopt, 100ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an "old" session, which failures must leave untouched.
        home.write_session("old");
        focus_requests = 0;
        FakeBrowser browser(client.http, c.visit);
        const auto outcome = sign_in(browser, c.deadline);
        // Closing first ensures the visits have finished before last_page is read.
        browser.close();
        EXPECT_EQ(browser.last_page(), c.last_page);

        const auto opened = browser.opened();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(opened[0].starts_with(store->base_url() +
                                          "/o/oauth2/v2/auth?client_id=client+test.apps"
                                          "&redirect_uri=http%3A%2F%2F127.0.0.1%3A"))
            << opened[0];
        EXPECT_EQ(url_param(opened[0], "state").size(), 22u);
        // 43 characters is the unpadded base64url form of a 32-byte SHA-256 digest, as the S256
        // method uses.
        EXPECT_EQ(url_param(opened[0], "code_challenge").size(), 43u);

        if (c.failure) {
            EXPECT_EQ(outcome, code(*c.failure));
            EXPECT_EQ(load_session_token(home.env()), "old");
            EXPECT_EQ(focus_requests, 0);
            continue;
        }
        ASSERT_TRUE(outcome) << outcome.error();
        const auto user = nlohmann::json::parse(*outcome);
        EXPECT_EQ(user["email"], "gina@zumi.test");
        EXPECT_EQ(user["has_google"], true);
        const auto token = load_session_token(home.env());
        ASSERT_TRUE(token);
        EXPECT_NE(*token, "old");
        // A successful sign-in asks for focus exactly once and replaces the old token.
        EXPECT_EQ(focus_requests, 1);
    }
}

TEST_F(GoogleSignInTest, StopsBeforeTheBrowserWhenSignInIsNotPossible) {
    start_store("");
    shell::FakeOpener opener;
    // An empty client id stops the sign-in as google_unavailable before any browser is opened.
    EXPECT_EQ(sign_in(opener), code("google_unavailable"));

    client.base_url = testing::kUnreachableBase;
    EXPECT_EQ(sign_in(opener), code("api_unreachable"));
    EXPECT_TRUE(opener.opened().empty());

    client.base_url = store->base_url();
    // The store is restarted with a client id so that only the opener fails, which gives
    // internal_error.
    store->stop();
    start_store("client");
    opener.fail_with("no browser");
    EXPECT_EQ(sign_in(opener), code("internal_error"));
    EXPECT_EQ(focus_requests, 0);
}

TEST(GoogleConfigTest, ReadsTheObjectOrAOneValueArray) {
    struct Case {
        std::string_view body;
        std::optional<std::optional<std::string>> client_id;  // outer none: unusable
    };
    // The config is usable as an object or as a one-value array. A null or missing id is usable
    // without an id. A non-string id, duplicate keys, other array sizes and a null body are
    // unusable.
    const Case cases[] = {
        {R"({"desktop_client_id":"abc","other":[1]})", "abc"},
        {R"({"desktop_client_id":""})", ""},
        {R"({"desktop_client_id":null})", std::optional<std::string>{}},
        {R"({})", std::optional<std::string>{}},
        {R"(["abc"])", "abc"},
        {R"([null])", std::optional<std::string>{}},
        {R"([])", std::nullopt},
        {R"(["a","b"])", std::nullopt},
        {R"({"desktop_client_id":1})", std::nullopt},
        {R"({"desktop_client_id":"a","desktop_client_id":"b"})", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto config = read_google_config(c.body);
        ASSERT_EQ(config.has_value(), c.client_id.has_value()) << c.body;
        if (config) {
            EXPECT_EQ(config->desktop_client_id, *c.client_id) << c.body;
        }
    }
}

}  // namespace
}  // namespace zumi
