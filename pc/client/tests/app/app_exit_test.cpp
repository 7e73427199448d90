/*
 * Tests the client's exit hook, on_client_exit. With a saved session it sends a DELETE for the PC
 * presence, carrying the session token as a bearer header. With no session, or a session file that
 * is no small regular file, it sends nothing. A stalled server is abandoned at the given bound,
 * and an unreachable one ends the exit quickly. The fixture registers an ApiClient pointed at a
 * scripted server and times one exit event.
 */
#include "client/src/app/app_exit.hpp"

#include <gtest/gtest.h>

#include "client/tests/client_folders.hpp"
#include "common/files/tests/hostile_files.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "shell/testing/bare_app.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;
using testkit::reply;
using testkit::Script;
using testkit::ScriptedServer;

class ClientExitTest : public ::testing::Test {
  protected:
    // Returns how long on_client_exit took, so that tests can check it against the bound passed
    // in.
    std::chrono::steady_clock::duration exit_with(std::chrono::milliseconds bound) {
        // The client is built on each call from the current api_base, so a test may point it
        // elsewhere beforehand, as the unreachable-server test does.
        app.app().manage(ApiClient{
            .http = *http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}),
            .base_url = api_base});
        const auto start = std::chrono::steady_clock::now();
        on_client_exit(app.app(), RunEvent{RunEvent::Kind::Exit, 0}, folders.env(), bound);
        return std::chrono::steady_clock::now() - start;
    }

    testing::ClientFolders folders;
    testing::BareApp app;
    ScriptedServer server;
    // server is declared before api_base, so it is already constructed when its URL is read here.
    // Swapping the two declarations would read an unbuilt server.
    std::string api_base = server.url();
};

TEST_F(ClientExitTest, WithoutASessionNothingIsSent) {
    server.on("DELETE", "/api/v1/me/presence/pc", reply(204));
    exit_with(kPatience);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ClientExitTest, ASessionFileThatIsNoSmallFileSendsNothingAndHoldsNoExit) {
    server.on("DELETE", "/api/v1/me/presence/pc", reply(204));
    for (testing::Hostile kind : {testing::Hostile::fifo, testing::Hostile::link_to_device,
                                  testing::Hostile::oversized}) {
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(folders.local_data() / "session.json", kind));
        // For a fifo, a link to a device or an oversized file, the exit must finish within the
        // test's patience rather than block reading the file.
        EXPECT_TRUE(testing::within_patience([this] { return exit_with(3s); }));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ClientExitTest, WithASessionThePresenceIsWithdrawn) {
    server.on("DELETE", "/api/v1/me/presence/pc", reply(204));
    folders.sign_in("t0k");
    exit_with(kPatience);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[0].target, "/api/v1/me/presence/pc");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer t0k");
}

TEST_F(ClientExitTest, ASilentServerIsAbandonedAtTheBound) {
    server.on("DELETE", "/api/v1/me/presence/pc", Script().stall());
    folders.sign_in("t0k");
    const auto took = exit_with(200ms);
    // The call must wait at least the bound before giving up on the stalled reply.
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, 200ms + 5s);  // the margin of a busy machine
}

TEST_F(ClientExitTest, AnUnreachableServerEndsAtOnce) {
    // A loopback port where the test expects the connection to be refused, so the exit must return
    // well before half the patience.
    api_base = "http://127.0.0.1:9";
    folders.sign_in("t0k");
    EXPECT_LT(exit_with(kPatience), kPatience / 2);
}

}  // namespace
}  // namespace zumi
