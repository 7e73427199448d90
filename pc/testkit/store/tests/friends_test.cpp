/*
 * Tests the fake store's social endpoints: friend overview, user search, requests, blocks,
 * suggestions, invitation codes, presence and per-path answer delays. SetUp starts the store and
 * logs in three seeded accounts, keeping their tokens in ana_, bob_ and cid_. run plays a list of
 * Steps in order, each with the acting user's token, so later steps see the state earlier ones
 * left. person, found, relation and code build the expected JSON shapes; found adds the relation
 * and mutual-friend count that search and suggestions return.
 */
#include "testkit/store/tests/store_fixture.hpp"

namespace zumi::testkit::store {
namespace {

class Friends : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
        ana_ = login("ana@zumi.test");
        bob_ = login("bob@zumi.test");
        cid_ = login("cid@zumi.test");
    }

    // A Step points at the acting user's token; the fixture's token members outlive every run
    // call.
    struct Step {
        const std::string* token;
        const char* method;
        std::string path;
        std::optional<Json> body;
        int status;
        Json answer;  // null: not compared
    };
    void run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.method) + " " + s.path + " " +
                         (s.body ? s.body->dump() : ""));
            const Answer a = call(s.method, s.path, *s.token, s.body);
            EXPECT_EQ(a.status, s.status) << a.raw;
            if (!s.answer.is_null()) {
                EXPECT_EQ(a.body, s.answer);
            }
        }
    }
    // The shape a user takes in lists; every seeded user compared here has the same avatar and a
    // null avatar_url.
    static Json person(const char* username, const char* name) {
        return Json{{"username", username},
                    {"display_name", name},
                    {"avatar", "bleu"},
                    {"avatar_url", nullptr}};
    }
    static Json found(const char* username, const char* name, const char* relation, int mutual) {
        Json p = person(username, name);
        p["relation"] = relation;
        p["mutual"] = mutual;
        return p;
    }
    static Json relation(const char* r) { return Json{{"relation", r}}; }
    static Json code(const char* c) { return Json{{"code", c}}; }

    std::string ana_, bob_, cid_;
};

TEST_F(Friends, AnswersHeldBackForChosenPaths) {
    store_->stop();
    constexpr auto kHeld = std::chrono::milliseconds(300);
    // The store is restarted with a 300 ms hold on the friends overview; the answer must come no
    // sooner and be otherwise unchanged.
    options_.answer_delays = {{"/api/v1/me/friends", kHeld}};
    start();
    const std::string ana = login("ana@zumi.test");
    const auto began = std::chrono::steady_clock::now();
    const Answer a = call("GET", "/api/v1/me/friends", ana);
    EXPECT_GE(std::chrono::steady_clock::now() - began, kHeld);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body["incoming"], Json({person("cid", "Cid")}));
}

TEST_F(Friends, OverviewListsTheFourGroups) {
    Json bob = person("bob", "Bob");
    // In the seed ana and bob are already friends and cid has a pending request to ana. bob has
    // sent no presence, so he is offline with null game and last_seen.
    bob["presence"] = Json{{"status", "offline"}, {"game", nullptr}, {"last_seen", nullptr}};
    const Answer a = call("GET", "/api/v1/me/friends", ana_);
    EXPECT_EQ(a.body, Json({{"friends", {bob}},
                            {"incoming", {person("cid", "Cid")}},
                            {"outgoing", Json::array()},
                            {"blocked", Json::array()}}));
}

TEST_F(Friends, SearchFindsPrivateProfilesOnlyByExactName) {
    // %40 is an encoded @. "@bo" finds the friend bob and "CI" finds cid regardless of case, while
    // "@b" and "da" find nothing. Only the exact "dan" finds that private profile, and a user
    // never finds themself.
    run({
        {&ana_, "GET", "/api/v1/users/search?q=%40b", std::nullopt, 200, Json::array()},
        {&ana_,
         "GET",
         "/api/v1/users/search?q=%40bo",
         std::nullopt,
         200,
         {found("bob", "Bob", "friend", 0)}},
        {&ana_,
         "GET",
         "/api/v1/users/search?q=CI",
         std::nullopt,
         200,
         {found("cid", "Cid", "incoming", 0)}},
        {&ana_, "GET", "/api/v1/users/search?q=da", std::nullopt, 200, Json::array()},
        {&ana_,
         "GET",
         "/api/v1/users/search?q=dan",
         std::nullopt,
         200,
         {found("dan", "Dan", "none", 1)}},
        {&ana_, "GET", "/api/v1/users/search?q=ana", std::nullopt, 200, Json::array()},
    });
}

TEST_F(Friends, RequestsAcceptRefuseAndRemove) {
    // Self and unknown targets are refused, and a body without username is invalid. Accepting
    // needs a pending incoming request and works once. A repeated request stays outgoing, and
    // DELETE by the receiver refuses it. When cid then requests ana while ana's request is
    // pending, they become friends at once, and ana's later request just reports friend.
    run({
        {&ana_, "POST", "/api/v1/me/friends", Json{{"username", "ana"}}, 400,
         code("cannot_friend_self")},
        {&ana_, "POST", "/api/v1/me/friends", Json{{"username", "personne"}}, 404,
         code("user_not_found")},
        {&ana_, "POST", "/api/v1/me/friends", Json{{"nom", "dan"}}, 400, code("invalid_request")},
        {&ana_, "POST", "/api/v1/me/friends/bob/accept", std::nullopt, 404,
         code("request_not_found")},
        {&ana_, "POST", "/api/v1/me/friends/cid/accept", std::nullopt, 200, relation("friend")},
        {&ana_, "POST", "/api/v1/me/friends/cid/accept", std::nullopt, 404,
         code("request_not_found")},
        {&ana_, "DELETE", "/api/v1/me/friends/cid", std::nullopt, 200, relation("none")},
        {&ana_, "POST", "/api/v1/me/friends", Json{{"username", "cid"}}, 200, relation("outgoing")},
        {&ana_, "POST", "/api/v1/me/friends", Json{{"username", "cid"}}, 200, relation("outgoing")},
        {&cid_, "DELETE", "/api/v1/me/friends/ana", std::nullopt, 200,
         relation("none")},  // refused
        {&ana_, "POST", "/api/v1/me/friends", Json{{"username", "cid"}}, 200, relation("outgoing")},
        {&cid_, "POST", "/api/v1/me/friends", Json{{"username", "ana"}}, 200, relation("friend")},
        {&ana_, "POST", "/api/v1/me/friends", Json{{"username", "cid"}}, 200, relation("friend")},
    });
    // After the crossing requests cid has ana as only friend and no pending request either way.
    const Answer cid = call("GET", "/api/v1/me/friends", cid_);
    ASSERT_EQ(cid.body["friends"].size(), 1u);
    EXPECT_EQ(cid.body["friends"][0]["username"], "ana");
    EXPECT_TRUE(cid.body["incoming"].empty());
    EXPECT_TRUE(cid.body["outgoing"].empty());
}

TEST_F(Friends, BlockingHidesAndUnblockingRestores) {
    // The blocker cannot send a request and still finds the blocked user, marked blocked. For the
    // blocked user, the blocker looks absent: a 404 on request and an empty search.
    run({
        {&ana_, "PUT", "/api/v1/me/blocks/bob", std::nullopt, 200, relation("blocked")},
        {&ana_, "POST", "/api/v1/me/friends", Json{{"username", "bob"}}, 409, code("user_blocked")},
        {&bob_, "POST", "/api/v1/me/friends", Json{{"username", "ana"}}, 404,
         code("user_not_found")},
        {&bob_, "GET", "/api/v1/users/search?q=ana", std::nullopt, 200, Json::array()},
        {&ana_,
         "GET",
         "/api/v1/users/search?q=bob",
         std::nullopt,
         200,
         {found("bob", "Bob", "blocked", 0)}},
        {&ana_, "PUT", "/api/v1/me/blocks/personne", std::nullopt, 404, code("user_not_found")},
    });
    const Answer blocked = call("GET", "/api/v1/me/friends", ana_);
    EXPECT_TRUE(blocked.body["friends"].empty()) << "blocking ends the friendship";
    EXPECT_EQ(blocked.body["blocked"], Json::array({person("bob", "Bob")}));
    // Unblocking gives relation none without restoring the friendship, so bob must send a new
    // request, which stays outgoing.
    run({{&ana_, "DELETE", "/api/v1/me/blocks/bob", std::nullopt, 200, relation("none")},
         {&bob_, "POST", "/api/v1/me/friends", Json{{"username", "ana"}}, 200,
          relation("outgoing")}});
}

TEST_F(Friends, SuggestionsAreFriendsOfFriends) {
    const std::string dan = login("dan@zumi.test");
    // dan shares one friend with ana, so ana is suggested with a mutual count of 1.
    EXPECT_EQ(call("GET", "/api/v1/me/friends/suggestions", dan).body,
              Json::array({found("ana", "Ana", "none", 1)}));
    EXPECT_EQ(call("GET", "/api/v1/me/friends/suggestions", ana_).body, Json::array())
        << "a private profile is never suggested";
}

TEST_F(Friends, InvitationCodes) {
    // GET keeps answering the same code and POST replaces it. After that the old code is unknown
    // and the new one resolves to its inviter. Using one's own code is refused, and cid using
    // ana's code becomes her friend directly, with no pending step.
    const Json first = call("GET", "/api/v1/me/friends/invite", ana_).body;
    ASSERT_TRUE(first["code"].is_string());
    EXPECT_EQ(call("GET", "/api/v1/me/friends/invite", ana_).body, first) << "kept until renewed";
    const Json renewed = call("POST", "/api/v1/me/friends/invite", ana_).body;
    EXPECT_NE(renewed, first);
    const std::string old_code = first["code"].get<std::string>();
    const std::string new_code = renewed["code"].get<std::string>();
    run({
        {&cid_, "POST", "/api/v1/invites/" + old_code, std::nullopt, 404, code("invite_not_found")},
        {&cid_, "GET", "/api/v1/invites/" + new_code, std::nullopt, 200,
         Json{{"code", new_code}, {"inviter", person("ana", "Ana")}}},
        {&ana_, "POST", "/api/v1/invites/" + new_code, std::nullopt, 400,
         code("cannot_friend_self")},
        {&cid_, "POST", "/api/v1/invites/" + new_code, std::nullopt, 200, relation("friend")},
        {&ana_,
         "GET",
         "/api/v1/users/search?q=cid",
         std::nullopt,
         200,
         {found("cid", "Cid", "friend", 0)}},
    });
}

TEST_F(Friends, PresenceAsFriendsSeeIt) {
    // Reads ana's presence as her friend bob sees it in his overview; answers a null Json if ana
    // is not among his friends.
    auto presence_of_ana = [&] {
        const Answer a = call("GET", "/api/v1/me/friends", bob_);
        for (const Json& f : a.body["friends"])
            if (f["username"] == "ana") return f["presence"];
        return Json();
    };
    auto put = [&](bool away, Json game) {
        return call("PUT", "/api/v1/me/presence", ana_,
                    Json{{"away", away}, {"game", std::move(game)}, {"source", "pc"}})
            .status;
    };
    // A game slug with away false gives in_game with the game's slug and title; away true gives
    // away, and neither gives online.
    EXPECT_EQ(put(false, "jeu-payant"), 204);
    EXPECT_EQ(presence_of_ana(), Json({{"status", "in_game"},
                                       {"game", {{"slug", "jeu-payant"}, {"title", "Jeu payant"}}},
                                       {"last_seen", nullptr}}));
    EXPECT_EQ(put(true, nullptr), 204);
    EXPECT_EQ(presence_of_ana()["status"], "away");
    EXPECT_EQ(put(false, nullptr), 204);
    EXPECT_EQ(presence_of_ana()["status"], "online");

    clock_.advance(std::chrono::seconds(181));  // the heartbeat stopped
    // After 181 s without a heartbeat ana shows offline, and last_seen is the time of her last
    // PUT, still the clock's starting instant.
    EXPECT_EQ(
        presence_of_ana(),
        Json({{"status", "offline"}, {"game", nullptr}, {"last_seen", "2026-12-13T09:00:00Z"}}));
    EXPECT_EQ(put(false, nullptr), 204);
    clock_.advance(std::chrono::seconds(10));
    // DELETE for the pc source ends presence at once; last_seen becomes the delete time, 181 + 10
    // = 191 s after the start, that is 3 min 11 s later.
    EXPECT_EQ(call("DELETE", "/api/v1/me/presence/pc", ana_).status, 204);
    EXPECT_EQ(presence_of_ana()["last_seen"], "2026-12-13T09:03:11Z");

    // Each body must be refused: away not a boolean, game missing, game neither a string nor null,
    // and a body that is not an object.
    for (const Json& bad : {Json{{"away", "non"}, {"game", nullptr}, {"source", "pc"}},
                            Json{{"away", false}, {"source", "pc"}},
                            Json{{"away", false}, {"game", 3}, {"source", "pc"}}, Json::array()}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_EQ(call("PUT", "/api/v1/me/presence", ana_, bad).body, code("invalid_request"));
    }
}

}  // namespace
}  // namespace zumi::testkit::store
