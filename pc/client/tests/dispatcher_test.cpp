/*
 * Drives the command dispatcher with named calls and JSON arguments, pinning which names it knows,
 * which thread each runs on, how states and page keys are gathered and refused, and what the
 * handlers answer. Each test gets a scratch client folder, a bare app and a runtime. States exist
 * only after manage_all_states, so tests that skip it see every state missing. dispatch hands one
 * Invocation to dispatch_command and returns the shared answer. call waits on that answer for at
 * most kAnswerLimit and folds the outcome into a flag-and-JSON pair.
 */
#include "client/src/dispatcher.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>
#include <map>

#include "client/src/api/api_client.hpp"
#include "client/src/downloads/download_rate.hpp"
#include "client/src/downloads/jobs.hpp"
#include "client/src/social/live_state.hpp"
#include "client/src/social/presence_state.hpp"
#include "client/tests/client_folders.hpp"
#include "common/files/tests/hostile_files.hpp"
#include "common/files/text_file.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "shell/testing/bare_app.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using testkit::reply;
using testkit::ScriptedServer;

constexpr auto kAnswerLimit = testing::kPatience;

class DispatcherTest : public ::testing::Test {
  protected:
    // The overwrite flag of 1 replaces whatever an earlier test in the same process left, so each
    // test's commands work inside its own scratch folder.
    void SetUp() override {
        // The commands locate their files through the process's environment.
        setenv("XDG_DATA_HOME", (folders.scratch("data")).c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folders.scratch("config")).c_str(), 1);
    }

    // Until this runs, no state is registered, which the first half of the gathering test relies
    // on. Tests that need real API answers pass their scripted server's address here.
    void manage_all_states(std::string api_base_url = "http://127.0.0.1:9") {
        app.app().manage(
            ApiClient{.http = *http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}),
                      .base_url = std::move(api_base_url)});
        app.app().manage(Jobs{});
        app.app().manage(Live{});
        app.app().manage(Presence{});
        app.app().manage(DownloadRate{.settings_path = limit_file()});
    }

    // Lies under ClientFolders' roaming folder, below the scratch "config" folder that SetUp gives
    // the commands as XDG_CONFIG_HOME, so a test can read back what set_download_limit stored.
    std::filesystem::path limit_file() const {
        return folders.roaming_data() / "download-limit.json";
    }

    // Dispatches one call; none when the name was not recognised.
    std::optional<std::shared_ptr<testing::Answer>> dispatch(std::string name, std::string args) {
        // Shared so the answer outlives this call: a task command may settle it on another thread
        // after dispatch_command has returned.
        auto answer = std::make_shared<testing::Answer>();
        Invocation call(&app.app(), std::move(name), Json::parse(args), "main", answer);
        // False means no command has this name, and then no answer is expected.
        if (!dispatch_command(call, runtime)) return std::nullopt;
        return answer;
    }

    // The answer of one recognised call: {true, value} or {false, rejection}.
    std::pair<bool, Json> call(std::string name, std::string args = "{}") {
        auto answer = dispatch(std::move(name), std::move(args));
        // The marker strings let the first test tell an unmatched name or a silent command apart
        // from a real rejection. wait gives nothing when no answer has settled within
        // kAnswerLimit.
        if (!answer) return {false, "not recognised"};
        auto settled = (*answer)->wait(kAnswerLimit);
        if (!settled) return {false, "no answer"};
        return *settled;
    }

    static std::pair<bool, Json> rejected(std::string text) { return {false, Json(text)}; }
    static std::pair<bool, Json> resolved(Json value) { return {true, std::move(value)}; }

    testing::ClientFolders folders;
    testing::BareApp app;
    Runtime runtime;
};

// Checks the table from both sides. kCommands has as many entries as this map, each expected name
// is found with its thread mode, and each one answers empty arguments with no state managed,
// whether it resolves or rejects.
TEST_F(DispatcherTest, RecognisesTheTwentyEightNamesEachOnItsThread) {
    const std::map<std::string_view, CommandRuns> expected = {
        {"api_base", CommandRuns::on_main},
        {"close_to_tray", CommandRuns::on_main},
        {"set_close_to_tray", CommandRuns::on_main},
        {"download_limit", CommandRuns::on_main},
        {"set_download_limit", CommandRuns::on_main},
        {"notifications_reconnect", CommandRuns::on_main},
        {"list_games", CommandRuns::as_task},
        {"installation_folder", CommandRuns::as_task},
        {"choose_installation_folder", CommandRuns::as_task},
        {"installed_games", CommandRuns::as_task},
        {"install_game", CommandRuns::on_main},
        {"pause_game", CommandRuns::on_main},
        {"cancel_game", CommandRuns::on_main},
        {"uninstall_game", CommandRuns::on_main},
        {"launch_game", CommandRuns::on_main},
        {"account_login", CommandRuns::as_task},
        {"account_register", CommandRuns::as_task},
        {"account_logout", CommandRuns::as_task},
        {"account_me", CommandRuns::as_task},
        {"account_resend_verification", CommandRuns::as_task},
        {"account_library", CommandRuns::as_task},
        {"account_acquire", CommandRuns::as_task},
        {"account_wish", CommandRuns::as_task},
        {"account_wishlist_sync", CommandRuns::as_task},
        {"account_google", CommandRuns::as_task},
        {"friends_api", CommandRuns::as_task},
        {"account_notifications", CommandRuns::as_task},
        {"account_notifications_read", CommandRuns::as_task},
    };
    ASSERT_EQ(kCommands.size(), expected.size());
    for (const auto& [name, runs] : expected) {
        const CommandEntry* entry = find_command(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->runs, runs) << name;
        // Every command answers, whatever its arguments (here none and no states).
        auto [ok, value] = call(std::string(name));
        // The flag is not checked: without states most commands reject, and only the markers would
        // show a name that was unmatched or silent.
        EXPECT_NE(value, Json("not recognised")) << name;
        EXPECT_NE(value, Json("no answer")) << name;
    }
}

// Matching is exact. Changed case, an added space or newline, a missing or extra letter, a hyphen
// in place of the underscore and the empty name all match nothing.
TEST_F(DispatcherTest, NamesMatchByteForByte) {
    for (std::string name :
         {"API_BASE", "Api_base", "api_base ", " api_base", "api_bas", "api_basee", "", "list_game",
          "account_notifications_reads", "friends-api", "download_limit\n"}) {
        EXPECT_EQ(dispatch(name, "{}"), std::nullopt) << '"' << name << '"';
    }
}

// api_base echoes the address given and the limit reads 0 until set. 20000 is read back and stored
// as the bare text "20000", while 15000 is refused by the handler with its own code.
TEST_F(DispatcherTest, SettingsCommandsAnswerFromTheirStates) {
    manage_all_states("http://127.0.0.1:9/store");
    EXPECT_EQ(call("api_base"), resolved("http://127.0.0.1:9/store"));
    EXPECT_EQ(call("download_limit"), resolved(0));
    EXPECT_EQ(call("set_download_limit", R"({"bytesPerSecond": 20000})"), resolved(nullptr));
    EXPECT_EQ(call("download_limit"), resolved(20000));
    EXPECT_EQ(testing::file_contents(limit_file()), "20000");
    EXPECT_EQ(call("set_download_limit", R"({"bytesPerSecond": 15000})"),
              rejected("download_limit_invalid"));
    // Without a tray there is no close-to-tray setting.
    EXPECT_EQ(call("close_to_tray"), rejected("tray_unavailable"));
    EXPECT_EQ(call("set_close_to_tray", R"({"enabled": false})"), rejected("tray_unavailable"));
    EXPECT_EQ(call("notifications_reconnect"), resolved(nullptr));
}

// The value must be a JSON unsigned integer. A fraction, a negative, a numeric string, a boolean
// and 2e4 (numerically 20000) all get the same text, and the key is matched case-sensitively. No
// file and a limit still at 0 show that nothing reached the handler.
TEST_F(DispatcherTest, BytesPerSecondOfTheWrongKindIsRefusedBeforeTheCommandRuns) {
    manage_all_states();
    const std::string u64 = rejection::invalid_argument("set_download_limit", "bytesPerSecond",
                                                        "an unsigned 64-bit integer");
    for (std::string value : {"1.5", "-1", R"("20000")", "true", "2e4"}) {
        EXPECT_EQ(call("set_download_limit", R"({"bytesPerSecond": )" + value + "}"), rejected(u64))
            << value;
    }
    EXPECT_EQ(call("set_download_limit", "{}"),
              rejected(rejection::missing_key("set_download_limit", "bytesPerSecond")));
    EXPECT_EQ(call("set_download_limit", R"({"bytespersecond": 20000})"),
              rejected(rejection::missing_key("set_download_limit", "bytesPerSecond")));
    EXPECT_FALSE(std::filesystem::exists(limit_file()));
    EXPECT_EQ(call("download_limit"), resolved(0));
}

// Inputs are checked states first, then page keys one by one in the command's order; the first
// failure becomes the rejection.
TEST_F(DispatcherTest, ArgumentsAreGatheredStatesFirstThenPageKeysInOrder) {
    struct Case {
        const char* name;
        const char* args;
        std::string want;
    };
    // No state is managed yet: the first state named wins over every page key.
    const Case before_states[] = {
        {"download_limit", "{}", rejection::unregistered_state("download_limit", "rate")},
        {"set_download_limit", R"({"bytesPerSecond": "x"})",
         rejection::unregistered_state("set_download_limit", "rate")},
        {"install_game", "{}", rejection::unregistered_state("install_game", "jobs")},
        {"account_register", "{}", rejection::unregistered_state("account_register", "client")},
        {"notifications_reconnect", "{}",
         rejection::unregistered_state("notifications_reconnect", "live")},
    };
    // Without states, even a string for bytesPerSecond is reported as the missing state "rate", so
    // states are looked up before any key is read.
    for (const auto& c : before_states) EXPECT_EQ(call(c.name, c.args), rejected(c.want)) << c.name;

    manage_all_states();
    // install_game with a bad slug but no size reports size, so the slug is only checked for kind
    // here. Slug 5 is reported before the negative size, and one number among urls spoils the
    // whole array. account_register wants displayName before email. A null slug counts as missing,
    // while an empty array counts as the wrong kind.
    const Case cases[] = {
        // A missing size is reported even though the slug is no valid slug.
        {"install_game",
         R"({"slug": "../../etc", "urls": ["http://127.0.0.1:9/a.zip"], "sha256": "00",
             "launch": "a", "version": "1"})",
         rejection::missing_key("install_game", "size")},
        {"install_game", R"({"slug": 5, "size": -1})",
         rejection::invalid_argument("install_game", "slug", "a string")},
        {"install_game", R"({"slug": "a", "urls": ["x", 1]})",
         rejection::invalid_argument("install_game", "urls", "an array of strings")},
        {"account_register", R"({"email": "a@b.mg", "password": "p"})",
         rejection::missing_key("account_register", "displayName")},
        {"account_register", R"({"displayName": "Lina"})",
         rejection::missing_key("account_register", "email")},
        {"account_wish", R"({"slug": "a", "on": "yes"})",
         rejection::invalid_argument("account_wish", "on", "a boolean")},
        {"set_close_to_tray", R"({"enabled": "true"})",
         rejection::invalid_argument("set_close_to_tray", "enabled", "a boolean")},
        {"choose_installation_folder", "{}",
         rejection::missing_key("choose_installation_folder", "title")},
        {"friends_api", R"({"method": "GET"})", rejection::missing_key("friends_api", "path")},
        {"account_notifications", R"({"before": 1.5})",
         rejection::invalid_argument("account_notifications", "before", "a signed 64-bit integer")},
        {"launch_game", "{}", rejection::missing_key("launch_game", "slug")},
        {"pause_game", R"({"slug": null})", rejection::missing_key("pause_game", "slug")},
        {"cancel_game", R"({"slug": []})",
         rejection::invalid_argument("cancel_game", "slug", "a string")},
    };
    for (const auto& c : cases) EXPECT_EQ(call(c.name, c.args), rejected(c.want)) << c.args;
}

// The refusal is rejection::not_supported's text for the command, not a handler's code.
TEST_F(DispatcherTest, AMissingFacilityIsRefusedByTheShellsText) {
    manage_all_states();
    EXPECT_EQ(call("account_google"), rejected(rejection::not_supported("account_google")));
}

// These answers come from the handlers, not from argument gathering: no games in the empty folder,
// null for pausing a slug with no job, invalid_slug for "../x" and not_installed for an unknown
// slug.
TEST_F(DispatcherTest, GameCommandsReachTheirHandlers) {
    manage_all_states();
    EXPECT_EQ(call("installed_games"), resolved(Json::array()));
    EXPECT_EQ(call("pause_game", R"({"slug": "a"})"), resolved(nullptr));
    EXPECT_EQ(call("uninstall_game", R"({"slug": "../x"})"), rejected("invalid_slug"));
    EXPECT_EQ(call("launch_game", R"({"slug": "absent"})"), rejected("not_installed"));
}

// The game-folder list and the session file are made into FIFOs, and opening one for reading can
// block until a writer appears. Each command must still answer. Folder commands refuse with
// folder_settings_error, account_me resolves to null as signed out, and account_library refuses as
// unauthorized. Neither entry is changed afterwards.
TEST_F(DispatcherTest, ProfileFilesThatAreNoFilesNeverHoldACommand) {
    manage_all_states();
    const auto list = folders.roaming_data() / "game-folders.json";
    const auto session = folders.local_data() / "session.json";
    ASSERT_TRUE(testing::make_hostile(list, testing::Hostile::fifo));
    ASSERT_TRUE(testing::make_hostile(session, testing::Hostile::fifo));
    const auto list_before = testing::entry_at(list);
    const auto session_before = testing::entry_at(session);
    // Sixty-four characters is the length of a SHA-256 digest in hex, so install_game's arguments
    // pass and its refusal comes from the folder list.
    const std::string digest(64, '0');
    struct Case {
        std::string name;
        std::string args;
        std::pair<bool, Json> answer;
    };
    const Case cases[] = {
        {"installation_folder", "{}", rejected("folder_settings_error")},
        {"installed_games", "{}", rejected("folder_settings_error")},
        {"install_game",
         R"({"slug": "a", "urls": ["http://127.0.0.1:9/a.zip"], "size": 1, "sha256": ")" + digest +
             R"(", "launch": "a", "version": "1"})",
         rejected("folder_settings_error")},
        {"cancel_game", R"({"slug": "a"})", rejected("folder_settings_error")},
        {"uninstall_game", R"({"slug": "a"})", rejected("folder_settings_error")},
        {"launch_game", R"({"slug": "a"})", rejected("folder_settings_error")},
        {"account_me", "{}", resolved(nullptr)},  // signed out
        {"account_library", "{}", rejected("unauthorized")},
    };
    for (const Case& c : cases) {
        // A command on the main thread that blocked would hold the test: it waits a while only.
        auto answer = testing::within_patience([this, c] { return call(c.name, c.args); });
        ASSERT_TRUE(answer) << c.name << " did not answer";
        EXPECT_EQ(*answer, c.answer) << c.name;
    }
    EXPECT_EQ(testing::entry_at(list), list_before);
    EXPECT_EQ(testing::entry_at(session), session_before);
}

// A null "before" and a missing one both send no cursor, while 42 becomes before=42, and every
// request carries limit=20. sign_in makes the calls as a signed-in user.
TEST_F(DispatcherTest, BeforeNullReadsAsNoCursor) {
    ScriptedServer server;
    manage_all_states(server.url());
    server.on("GET", "/api/v1/me/notifications", reply(200, "[]"));
    folders.sign_in("t0k");
    EXPECT_EQ(call("account_notifications", R"({"before": null})"), resolved(Json::array()));
    EXPECT_EQ(call("account_notifications", "{}"), resolved(Json::array()));
    EXPECT_EQ(call("account_notifications", R"({"before": 42})"), resolved(Json::array()));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/api/v1/me/notifications?limit=20");
    EXPECT_EQ(requests[1].target, "/api/v1/me/notifications?limit=20");
    EXPECT_EQ(requests[2].target, "/api/v1/me/notifications?limit=20&before=42");
}

// list_games is left blocked inside the server's handler while a main-thread command is answered.
// Its answer must still be open at that point, and it settles with the empty list once the server
// is released.
TEST_F(DispatcherTest, TaskCommandsLeaveTheMainThreadFree) {
    ScriptedServer server;
    manage_all_states(server.url());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.on("GET", "/api/v1/games", [released](const testkit::RecordedRequest&) {
        released.wait();
        return reply(200, "[]");
    });

    auto games = dispatch("list_games", "{}");
    ASSERT_TRUE(games);
    EXPECT_EQ(call("download_limit"), resolved(0));
    EXPECT_FALSE((*games)->settled());
    release.set_value();
    EXPECT_EQ((*games)->wait(kAnswerLimit), std::optional(resolved(Json::array())));
}

}  // namespace
}  // namespace zumi
