/*
 * Tests the notifications API of the fake store: paging the list, marking items read, the live
 * event stream, and the admin push. StreamReader holds an HTTP event stream open on its own
 * thread. It collects the text under a mutex and wakes waiters on a condition variable whenever
 * bytes arrive or the stream ends. The Notifications fixture signs in the seeded account with
 * three notifications, two of them unread, and the tests assert counts from that seed. Streams
 * rely on the fixture's 200 ms keep-alive comments, which keep bytes coming even when nothing
 * happens.
 */
#include <condition_variable>
#include <thread>

#include "common/runtime/tests/eventually.hpp"
#include "testkit/store/tests/store_fixture.hpp"

namespace zumi::testkit::store {
namespace {

// Reads a live event stream on a thread of its own, keeping all the text received.
class StreamReader {
  public:
    // The thread is started in the body, once every member it touches has been constructed.
    StreamReader(int port, const std::string& token) : client_("127.0.0.1", port) {
        thread_ = std::thread([this, token] {
            // Get blocks until the server closes the stream or a receiver returns false.
            const auto r = client_.Get(
                "/api/v1/me/notifications/stream",
                {{"Authorization", "Bearer " + token}, {"Accept", "text/event-stream"}},
                [this](const httplib::Response& res) {
                    std::lock_guard lock(mutex_);
                    status_ = res.status;
                    content_type_ = res.get_header_value("Content-Type");
                    // Returning true lets the request go on to the body after the head.
                    return true;
                },
                [this](const char* data, std::size_t n) {
                    std::lock_guard lock(mutex_);
                    text_.append(data, n);
                    changed_.notify_all();
                    // Stops the request at the first chunk after the destructor set quit_.
                    // Keep-alive comments make sure such a chunk comes even on a quiet stream.
                    return !quit_;
                });
            std::lock_guard lock(mutex_);
            // Set once Get returns for any reason, so wait_until_ended also sees a server-side
            // close or a failed connection.
            ended_ = true;
            changed_.notify_all();
        });
    }
    ~StreamReader() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, since the reader thread reads it in the data callback.
            quit_ = true;
        }
        // join waits until the next chunk arrives or the server ends the stream.
        thread_.join();
    }

    // True once `needle` was received (within the tests' patience).
    bool wait_for(const std::string& needle) {
        std::unique_lock lock(mutex_);
        // The predicate is checked under the lock, once before waiting and after each wakeup, so
        // text received before the call counts. The call returns false when kPatience runs out.
        return changed_.wait_for(lock, zumi::testing::kPatience,
                                 [&] { return text_.find(needle) != std::string::npos; });
    }
    bool wait_until_ended() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, zumi::testing::kPatience, [&] { return ended_; });
    }
    std::string text() {
        std::lock_guard lock(mutex_);
        return text_;
    }
    std::pair<int, std::string> head() {
        std::lock_guard lock(mutex_);
        return {status_, content_type_};
    }

  private:
    httplib::Client client_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Everything received so far, never trimmed, so wait_for also finds a needle split across
    // chunks.
    std::string text_, content_type_;
    int status_ = 0;
    bool quit_ = false, ended_ = false;
    std::thread thread_;
};

class Notifications : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
        ana_ = login("ana@zumi.test");
    }
    // Ids of the page's items, in the order the store answered them.
    std::vector<std::int64_t> ids(const Json& list) {
        std::vector<std::int64_t> out;
        for (const Json& item : list["items"]) out.push_back(item["id"].get<std::int64_t>());
        return out;
    }
    std::string ana_;
};

TEST_F(Notifications, PagesNewestFirst) {
    const Answer all = call("GET", "/api/v1/me/notifications?limit=20", ana_);
    ASSERT_EQ(all.status, 200);
    // The seed gives this account three news items, the newest already read, so two are unread.
    EXPECT_EQ(all.body["unread"], 2);
    ASSERT_EQ(all.body["items"].size(), 3u);
    const Json& newest = all.body["items"][0];
    // The expected object copies the item's own id, since ids come from the store. Its created_at
    // is the manual clock's 09:00 start minus the seed's 10 minutes.
    EXPECT_EQ(newest, Json({{"id", newest["id"]},
                            {"kind", "news"},
                            {"read", true},
                            {"created_at", "2026-12-13T08:50:00Z"},
                            {"data", {{"title", "Trois"}}},
                            {"push", false}}));
    const std::vector<std::int64_t> order = ids(all.body);
    // Descending ids mean newest first.
    EXPECT_TRUE(std::ranges::is_sorted(order, std::greater<>()));

    struct Case {
        std::string query;
        int status;
        std::vector<std::int64_t> ids;
    };
    // before is exclusive: before=order[0] gives the two older items, and before=order[2] gives
    // nothing. A negative before is an empty page, while limit=0 or a non-numeric before is
    // invalid_request.
    const Case cases[] = {
        {"limit=2", 200, {order[0], order[1]}},
        {"limit=20&before=" + std::to_string(order[0]), 200, {order[1], order[2]}},
        {"limit=20&before=" + std::to_string(order[2]), 200, {}},
        {"limit=20&before=-7", 200, {}},
        {"limit=0", 400, {}},
        {"limit=20&before=abc", 400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Answer a = call("GET", "/api/v1/me/notifications?" + c.query, ana_);
        EXPECT_EQ(a.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(ids(a.body), c.ids);
        } else {
            EXPECT_EQ(a.body, Json({{"code", "invalid_request"}}));
        }
    }
}

TEST_F(Notifications, ReadMarks) {
    const std::vector<std::int64_t> order = ids(call("GET", "/api/v1/me/notifications", ana_).body);
    struct Case {
        Json body;
        int status;
        Json answer;
    };
    // Cases run in order on one account, so each answer counts the earlier marks. An empty list
    // leaves 2 unread, marking order[1] together with the unknown 999 leaves 1, and null ids marks
    // every item read. Malformed or missing ids answer 400.
    const Case cases[] = {
        {{{"ids", Json::array()}}, 200, {{"unread", 2}}},
        {{{"ids", {order[1], 999}}}, 200, {{"unread", 1}}},
        {{{"ids", {"x"}}}, 400, {{"code", "invalid_request"}}},
        {Json::object(), 400, {{"code", "invalid_request"}}},
        {{{"ids", nullptr}}, 200, {{"unread", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump());
        const Answer a = call("POST", "/api/v1/me/notifications/read", ana_, c.body);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, c.answer);
    }
}

TEST_F(Notifications, StreamCarriesNotificationsAndFriendsEvents) {
    StreamReader stream(store_->port(), ana_);
    // Waiting for the connected comment ensures the head has been received before head() is read.
    ASSERT_TRUE(stream.wait_for(": connected\n\n"));
    EXPECT_EQ(stream.head(), std::pair(200, std::string("text/event-stream")));
    ASSERT_TRUE(stream.wait_for(": keep-alive\n\n")) << "a silent stream still sends comments";

    const Answer pushed =
        call("POST", "/admin/notifications", {},
             Json{{"username", "ana"}, {"kind", "news"}, {"data", {{"title", "Hé"}}}});
    ASSERT_EQ(pushed.status, 201);
    // The event data holds the new unread count, the 2 seeded plus this one, and the notification
    // exactly as the push answered it.
    const Json expected{{"unread", 3}, {"notification", pushed.body}};
    EXPECT_TRUE(stream.wait_for("data: " + expected.dump() + "\n\n")) << stream.text();
    EXPECT_EQ(pushed.body["push"], true);

    // A friend request from someone new: a notification for the page, and the friends event.
    const std::string bob = login("bob@zumi.test");
    // Removing the existing friendship first makes the following request come from someone not yet
    // a friend. The removal itself must emit a friends event with null data.
    ASSERT_EQ(call("DELETE", "/api/v1/me/friends/ana", bob).status, 200);
    EXPECT_TRUE(stream.wait_for("event: friends\ndata: null\n\n"));
    ASSERT_EQ(call("POST", "/api/v1/me/friends", bob, Json{{"username", "ana"}}).status, 200);
    EXPECT_TRUE(stream.wait_for("\"kind\":\"friend_request\""));

    // Buying a game tells every stream of the account.
    ASSERT_EQ(call("POST", "/api/v1/me/library", ana_, Json{{"slug", "jeu-gratuit"}}).status, 200);
    EXPECT_TRUE(stream.wait_for("\"kind\":\"purchase\""));

    // Null ids marks everything read, which the stream reports as an unread count of zero.
    ASSERT_EQ(call("POST", "/api/v1/me/notifications/read", ana_, Json{{"ids", nullptr}}).status,
              200);
    EXPECT_TRUE(stream.wait_for("data: {\"unread\":0}\n\n"));

    EXPECT_EQ(call("POST", "/api/v1/auth/logout", ana_).status, 204);
    EXPECT_TRUE(stream.wait_until_ended()) << "signing out ends the session's streams";
}

TEST_F(Notifications, AdminPushRefusals) {
    struct Case {
        Json body;
        int status;
        const char* code;
    };
    // An unknown user is 404 user_not_found; a missing kind or non-object data is invalid_request.
    const Case cases[] = {
        {{{"username", "personne"}, {"kind", "news"}}, 404, "user_not_found"},
        {{{"username", "ana"}}, 400, "invalid_request"},
        {{{"username", "ana"}, {"kind", "news"}, {"data", 3}}, 400, "invalid_request"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump());
        const Answer a = call("POST", "/admin/notifications", {}, c.body);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, Json({{"code", c.code}}));
    }
}

TEST_F(Notifications, StoppingTheStoreEndsOpenStreams) {
    StreamReader stream(store_->port(), ana_);
    ASSERT_TRUE(stream.wait_for(": connected"));
    // Stopping must close the open stream well within ten seconds, not wait for the client to
    // leave.
    const auto began = std::chrono::steady_clock::now();
    store_->stop();
    EXPECT_TRUE(stream.wait_until_ended());
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
}

}  // namespace
}  // namespace zumi::testkit::store
