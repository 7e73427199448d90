/*
 * Tests the play-time queue: a JSON array of slug and minutes records in the local data folder.
 * record_playtime appends to it, load_pending_playtime and save_pending_playtime read and write
 * it, and flush_playtime sends each record to POST /api/v1/me/playtime. Each test gets its own
 * ClientFolders and ScriptedServer. context() builds a PlaytimeContext with a fresh HTTP client
 * aimed at api_base, so a test may redirect api_base before calling it.
 */
#include "client/src/play/playtime.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "client/src/play/playtime_file.hpp"
#include "client/tests/client_folders.hpp"
#include "common/files/tests/hostile_files.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::file_contents;
using testing::write_file;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;
using zumi::testing::kPatience;

constexpr std::string_view kQueueOfThree =
    R"([{"slug":"a","minutes":1},{"slug":"b","minutes":2},{"slug":"c","minutes":3}])";

class PlaytimeTest : public ::testing::Test {
  protected:
    PlaytimeContext context() const {
        return {{*http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}), api_base},
                folders.env()};
    }
    std::filesystem::path queue_file() const { return folders.local_data() / kPlaytimeFileName; }
    void write_queue(std::string_view text) const {
        std::filesystem::create_directories(folders.local_data());
        write_file(queue_file(), text);
    }
    std::optional<std::string> queue_text() const { return file_contents(queue_file()); }
    std::vector<std::string> sent_bodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : server.requests()) bodies.push_back(request.body);
        return bodies;
    }

    testing::ClientFolders folders;
    ScriptedServer server;
    // This works only because server is declared above, and members are initialised in declaration
    // order.
    std::string api_base = server.url();
};

TEST_F(PlaytimeTest, QueueFileIsReadStrictlyAndWrittenCompact) {
    EXPECT_EQ(pending_playtime_path(folders.env()), queue_file());
    struct Case {
        std::string text;
        std::size_t records;
    };
    // Loading rejects the whole file if any part is off, yielding 0 records. That covers minutes
    // that are negative, fractional, in exponent form, quoted, or one past the 64-bit maximum; a
    // missing member; a bad record after a good one; an object instead of an array; trailing text;
    // and empty text. Whitespace and member order are accepted.
    const Case cases[] = {
        {std::string(kQueueOfThree), 3},
        {R"( [ {"minutes":7, "slug":"a"} ] )", 1},
        {"[]", 0},
        {R"([{"slug":"a","minutes":-5}])", 0},
        {R"([{"slug":"a","minutes":1.5}])", 0},
        {R"([{"slug":"a","minutes":1e3}])", 0},
        {R"([{"slug":"a","minutes":"3"}])", 0},
        {R"([{"slug":"a","minutes":18446744073709551616}])", 0},
        {R"([{"slug":"a"}])", 0},
        {R"([{"slug":"ok","minutes":1},{"slug":2,"minutes":1}])", 0},
        {R"({"slug":"a","minutes":1})", 0},
        {R"([{"slug":"a","minutes":1}] x)", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        write_queue(c.text);
        EXPECT_EQ(load_pending_playtime(folders.env()).size(), c.records) << c.text;
    }

    // Extra members are read and not written back.
    write_queue(R"([{"extra":[1,{}],"minutes":18446744073709551615,"slug":"a"}])");
    save_pending_playtime(load_pending_playtime(folders.env()), folders.env());
    EXPECT_EQ(queue_text(), R"([{"slug":"a","minutes":18446744073709551615}])");

    // Saving an empty list deletes the file instead of writing [].
    save_pending_playtime({}, folders.env());
    EXPECT_FALSE(std::filesystem::exists(queue_file()));
    EXPECT_TRUE(load_pending_playtime(folders.env()).empty()) << "a missing file is empty";
}

// Minutes are capped at 1440, so 2000 is stored as 1440. With 500 records queued, a 501st pushes
// out the oldest, g0, so g1 becomes the first. Signed out, nothing is sent.
TEST_F(PlaytimeTest, RecordCapsMinutesAndKeepsTheNewest500WhileSignedOut) {
    record_playtime(context(), "long", 2000);
    record_playtime(context(), "day", 1440);
    record_playtime(context(), "short", 0);
    EXPECT_EQ(queue_text(), R"([{"slug":"long","minutes":1440},{"slug":"day","minutes":1440},)"
                            R"({"slug":"short","minutes":0}])");

    std::vector<Played> full;
    for (int i = 0; i < 500; ++i) full.push_back({"g" + std::to_string(i), 1});
    save_pending_playtime(full, folders.env());
    record_playtime(context(), "new", 5);
    auto queue = load_pending_playtime(folders.env());
    ASSERT_EQ(queue.size(), 500u);
    EXPECT_EQ(queue.front().slug, "g1");
    EXPECT_EQ(queue.back().slug, "new");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PlaytimeTest, RecordOverACorruptQueueStartsAFreshOne) {
    write_queue("{not json");
    record_playtime(context(), "a", 3);
    // A queue that does not parse is replaced, not appended to.
    EXPECT_EQ(queue_text(), R"([{"slug":"a","minutes":3}])");
}

TEST_F(PlaytimeTest, FlushSendsEachRecordWithTheTokenAndEmptiesTheQueue) {
    folders.sign_in("tok");
    server.on("POST", "/api/v1/me/playtime", reply(204));
    write_queue(R"([{"slug":"a","minutes":0},{"slug":"b","minutes":1440}])");
    flush_playtime(context());

    EXPECT_FALSE(std::filesystem::exists(queue_file()));
    ASSERT_EQ(server.requests().size(), 2u);
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/v1/me/playtime");
        EXPECT_EQ(request.header("Authorization"), "Bearer tok");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
    // The request body lists minutes before slug, the reverse of the queue file's order.
    EXPECT_THAT(sent_bodies(),
                ElementsAre(R"({"minutes":0,"slug":"a"})", R"({"minutes":1440,"slug":"b"})"));
}

// The first record is accepted and leaves the queue. The second meets an answer with no code about
// that record: a server error, unauthorized, a non-JSON body, a 200 where 204 is expected, or a
// reset connection. Flushing then stops, keeping b and c unsent.
TEST_F(PlaytimeTest, FlushKeepsTheQueueFromTheFirstFailureThatSaysNothingOfTheRecord) {
    folders.sign_in("tok");
    struct Case {
        std::string name;
        Script second_answer;
    };
    const Case cases[] = {
        {"internal_error", reply(500, R"({"code":"internal_error"})")},
        {"unauthorized", reply(401, R"({"code":"unauthorized"})")},
        {"api_error (no code)", reply(500, "<html>oops</html>")},
        {"api_error (2xx body)", reply(200, "{}")},
        {"api_unreachable", Script().reset()},
    };
    for (const Case& c : cases) {
        ScriptedServer local;
        api_base = local.url();
        // The second record goes over a new connection: a reused one that fails before any
        // answer is retried by the HTTP client.
        local.once("POST", "/api/v1/me/playtime", reply(204, "", {{"Connection", "close"}}));
        local.once("POST", "/api/v1/me/playtime", c.second_answer);
        local.on("POST", "/api/v1/me/playtime", reply(204));
        write_queue(kQueueOfThree);

        flush_playtime(context());

        EXPECT_EQ(queue_text(), R"([{"slug":"b","minutes":2},{"slug":"c","minutes":3}])") << c.name;
        EXPECT_EQ(local.requests().size(), 2u) << c.name << ": the third is not sent";
    }
}

// A refusal carrying its own code, game_not_owned, drops that record and flushing goes on. All
// three are sent and the file is removed.
TEST_F(PlaytimeTest, FlushDropsARecordRefusedWithACodeOfItsOwn) {
    folders.sign_in("tok");
    server.once("POST", "/api/v1/me/playtime", reply(204));
    server.once("POST", "/api/v1/me/playtime", reply(400, R"({"code":"game_not_owned"})"));
    server.on("POST", "/api/v1/me/playtime", reply(204));
    write_queue(kQueueOfThree);

    flush_playtime(context());

    EXPECT_FALSE(std::filesystem::exists(queue_file()));
    EXPECT_EQ(server.requests().size(), 3u);
}

// Nothing answers on port 1 of the loopback address, so the file keeps its exact text.
TEST_F(PlaytimeTest, FlushToAnUnreachableServerKeepsEverything) {
    folders.sign_in("tok");
    api_base = "http://127.0.0.1:1";
    write_queue(kQueueOfThree);
    flush_playtime(context());
    EXPECT_EQ(queue_text(), kQueueOfThree);
}

// Signed out, the file is left byte for byte, not even rewritten compact. Signed in with no file,
// no request is sent and no file is created.
TEST_F(PlaytimeTest, FlushWithoutATokenOrARecordTouchesNothing) {
    server.on("POST", "/api/v1/me/playtime", reply(204));
    write_queue("[ {\"slug\":\"a\",\"minutes\":1} ]");
    flush_playtime(context());
    EXPECT_EQ(queue_text(), "[ {\"slug\":\"a\",\"minutes\":1} ]") << "signed out: left as is";

    folders.sign_in("tok");
    std::filesystem::remove(queue_file());
    flush_playtime(context());
    EXPECT_FALSE(std::filesystem::exists(queue_file()));
    EXPECT_TRUE(server.requests().empty());
}

// For each hostile entry put at the queue path, loading must finish within patience with 0
// records, and so must a flush. The entry must be unchanged afterwards, and no request may reach
// the server.
TEST_F(PlaytimeTest, AQueueThatIsNoSmallFileIsEmptyAndAFlushLeavesIt) {
    server.on("POST", "/api/v1/me/playtime", reply(204));
    folders.sign_in("tok");
    for (testing::Hostile kind : testing::kHostileKinds) {
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(queue_file(), kind));
        const auto before = testing::entry_at(queue_file());
        auto queue = testing::within_patience([env = folders.env()] {
            return load_pending_playtime(env).size();
        });
        // The result is compared with an engaged optional holding 0, so the check needs both a
        // finished call and an empty queue.
        EXPECT_EQ(queue, std::optional<std::size_t>(0));
        auto flushed = testing::within_patience([context = context()] {
            flush_playtime(context);
            return true;
        });
        EXPECT_TRUE(flushed);
        EXPECT_EQ(testing::entry_at(queue_file()), before);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PlaytimeTest, ConcurrentRecordsAreAllKept) {
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([this, i] {
            for (int j = 0; j < 5; ++j) record_playtime(context(), "g" + std::to_string(i), 1);
        });
    }
    for (auto& writer : writers) writer.join();
    // 4 writers each record 5 times, so 20 records. Any lost read-modify-write would leave fewer.
    EXPECT_EQ(load_pending_playtime(folders.env()).size(), 20u);
}

TEST_F(PlaytimeTest, StartedFlushRunsOnTheRuntime) {
    folders.sign_in("tok");
    server.on("POST", "/api/v1/me/playtime", reply(204));
    write_queue(R"([{"slug":"a","minutes":4}])");
    Runtime runtime;
    // The flush runs as a runtime task. Once its first request has arrived, shutdown waits for it
    // to finish, so the file is gone when checked.
    start_playtime_flush(runtime, context());
    ASSERT_TRUE(server.wait_for_requests(1, kPatience));
    runtime.shutdown();  // waits for the running flush
    EXPECT_FALSE(std::filesystem::exists(queue_file()));
}

}  // namespace
}  // namespace zumi
