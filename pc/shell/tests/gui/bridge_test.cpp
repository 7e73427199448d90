// The command bridge in the real engine: round trips, rejections, the grant and the caller
// checks.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <thread>

#include "fixture_app.hpp"

namespace zumi {
namespace {

using fixture::call_from_page;
using fixture::err;
using fixture::ok;

// State registered by `builder()` with `bps` 0; `set_download_limit` writes into it and the first
// test reads it back on the main thread to check for 20000.
struct DownloadRate {
    std::uint64_t bps;
};
// Never passed to `manage`, so a `state_arg` lookup for it always fails; this gives the rejection
// "state `presence` of command `needs_state` is not managed".
struct NeverRegistered {};

// A small command set in the manner of the client's dispatcher.
bool dispatch(const Invocation& call) {
    // Returning false means the command is not one of these; the page then gets "command `<name>`
    // not found", as `API_BASE` shows. Returning true means the call was taken, whether it was
    // answered, rejected or left unanswered.
    const std::string& name = call.command();
    if (name == "echo_later") {
        // The lambda captures `call` by value, so the invocation outlives `dispatch` and is
        // answered later from a detached thread. The reply carries the arguments as given and the
        // label of the calling window.
        std::thread([call] {
            call.resolve({{"args", call.args()}, {"window", call.window_label()}});
        }).detach();
    } else if (name == "fail_later") {
        std::thread([call] { call.reject("api_unreachable"); }).detach();
    } else if (name == "set_download_limit") {
        // The state lookup comes before the argument check. With `DownloadRate` managed it
        // succeeds, so an empty argument object reaches `arg` and fails on the missing
        // `bytesPerSecond` key.
        auto rate = state_arg<DownloadRate>(call, "rate");
        // The comma expression rejects and still returns true: the command was recognised, and
        // only its input was refused.
        if (!rate) return call.reject(rate.error()), true;
        // Only an unsigned 64-bit integer passes: 1.5 and the string "20000" are both rejected
        // with "expected an unsigned 64-bit integer".
        auto bps = arg<std::uint64_t>(call, "bytesPerSecond");
        if (!bps) return call.reject(bps.error()), true;
        (*rate)->bps = *bps;
        call.resolve(nullptr);
    } else if (name == "needs_state") {
        // The key "presence" is the name that appears in the rejection text.
        auto missing = state_arg<NeverRegistered>(call, "presence");
        if (!missing) return call.reject(missing.error()), true;
        call.resolve(nullptr);
    } else if (name == "dropped") {
        // recognised, then never answered
    } else {
        return false;
    }
    // Reached by `dropped` without any answer; the page still receives "command `dropped` gave no
    // answer" rather than a promise that never settles.
    return true;
}

// Each test takes a fresh builder, so the download rate starts at 0 in every scenario.
AppBuilder builder() {
    AppBuilder b;
    b.command_handler(dispatch).manage(DownloadRate{0});
    return b;
}

// `SetUp` runs before each test and points the app at private data folders.
class Bridge : public ::testing::Test {
  protected:
    void SetUp() override { fixture::use_private_data_folders(); }
};

TEST_F(Bridge, CommandsAnsweredFromWorkerThreads) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(builder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        // The non-ASCII key and value must come back unchanged, alongside the window label "main".
        EXPECT_EQ(call_from_page(app, "echo_later", {{"a", 1}, {"é", "ü"}}),
                  ok({{"args", {{"a", 1}, {"é", "ü"}}}, {"window", "main"}}));
        EXPECT_EQ(call_from_page(app, "fail_later"), err("api_unreachable"));
        EXPECT_EQ(call_from_page(app, "set_download_limit", {{"bytesPerSecond", 20000}}),
                  ok(nullptr));
        // Read through `on_main`; `set_download_limit` answered synchronously, so the value is
        // already stored.
        EXPECT_EQ(testing::on_main([&] { return app.state<DownloadRate>()->bps; }), 20000u);
        EXPECT_EQ(call_from_page(app, "dropped"), err("command `dropped` gave no answer"));
        for (const char* granted : {"plugin:window|start_dragging", "plugin:window|minimize",
                                    "plugin:window|internal_toggle_maximize"}) {
            // These three window commands are granted to the page for its own window.
            EXPECT_EQ(call_from_page(app, granted, {{"label", "main"}}), ok(nullptr)) << granted;
        }
        // A label naming no open window is rejected even for a granted command.
        EXPECT_EQ(call_from_page(app, "plugin:window|minimize", {{"label", "other"}}),
                  err("invalid argument `label` for command `plugin:window|minimize`: expected "
                      "the label of an open window"));

        // Fifty calls at once, answered in any order, each to its own promise.
        auto many = testing::page_eval(app, "main", R"(
            const calls = [];
            for (let i = 0; i < 50; i++)
              calls.push(window.__ZUMI_TRANSPORT__.invoke("echo_later", {i}));
            return (await Promise.all(calls)).map((a) => a.args.i);)");
        ASSERT_TRUE(many);
        // The worker threads answer in any order, yet result i must be i: each answer reaches the
        // promise of its own call.
        for (int i = 0; i < 50; ++i) EXPECT_EQ((*many)[i], i);
    }));
}

TEST_F(Bridge, EachRejectionTextReachesThePage) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(builder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        // Each case pairs a command and its arguments with the exact rejection text the page must
        // receive.
        const std::pair<std::pair<const char*, Json>, const char*> cases[] = {
            {{"API_BASE", Json::object()}, "command `API_BASE` not found"},
            {{"set_download_limit", Json::object()},
             "command `set_download_limit` is missing its required key `bytesPerSecond`"},
            {{"set_download_limit", {{"bytesPerSecond", 1.5}}},
             "invalid argument `bytesPerSecond` for command `set_download_limit`: expected an "
             "unsigned 64-bit integer"},
            {{"set_download_limit", {{"bytesPerSecond", "20000"}}},
             "invalid argument `bytesPerSecond` for command `set_download_limit`: expected an "
             "unsigned 64-bit integer"},
            {{"needs_state", Json::object()},
             "state `presence` of command `needs_state` is not managed"},
            {{"plugin:window|maximize", Json::object()},
             "command `plugin:window|maximize` is not allowed for this page"},
            {{"plugin:window|set_title", {{"title", "x"}}},
             "command `plugin:window|set_title` is not allowed for this page"},
            {{"plugin:opener|open_path", {{"path", "/"}}},
             "command `plugin:opener|open_path` is not allowed for this page"},
            {{"plugin:dialog|message", {{"message", "x"}}},
             "command `plugin:dialog|message` is not allowed for this page"},
            {{"plugin:notification|notify", Json::object()},
             "command `plugin:notification|notify` is not allowed for this page"},
            {{"plugin:app|version", Json::object()},
             "command `plugin:app|version` is not supported by this shell"},
            {{"plugin:opener|reveal_item_in_dir", {{"path", "/"}}},
             "command `plugin:opener|reveal_item_in_dir` is not supported by this shell"},
            {{"plugin:opener|open_url", {{"url", "file:///etc/passwd"}}},
             "command `plugin:opener|open_url` refused: the URL is outside the allowed scope"},
            {{"plugin:opener|open_url", {{"url", "javascript:alert(1)"}}},
             "command `plugin:opener|open_url` refused: the URL is outside the allowed scope"},
        };
        for (const auto& [call, text] : cases) {
            // The command name is streamed so that a failure shows which case broke.
            EXPECT_EQ(call_from_page(app, call.first, call.second), err(text)) << call.first;
        }
    }));
}

TEST_F(Bridge, OpenerTakesWebAddressesInScope) {
    // Shared, so the opener callback inside the builder and the scenario lambda both see the same
    // recording.
    auto opener = std::make_shared<fixture::RecordingOpener>();
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(
        builder().url_opener([opener](std::string_view url) { return opener->open_url(url); }),
        fixture::context(), [opener](App& app) {
            ASSERT_TRUE(testing::wait_for_page(app, "main"));
            EXPECT_EQ(call_from_page(app, "plugin:opener|open_url",
                                     {{"url", "https://zumi.example/fr/mot-de-passe-oublie"}}),
                      ok(nullptr));
            // An extra `with` key puts the call out of scope; it is refused and nothing is
            // recorded.
            EXPECT_EQ(call_from_page(app, "plugin:opener|open_url",
                                     {{"url", "https://zumi.example/"}, {"with", "firefox"}}),
                      err("command `plugin:opener|open_url` refused: the URL is outside the "
                          "allowed scope"));
            // A new-window request for a web address goes to the opener; others are dropped.
            (void)testing::page_eval(app, "main",
                                     "window.open('https://zumi.example/new'); "
                                     "window.open('file:///etc/passwd');");
            // `window.open` reaches the opener asynchronously. The expected 2 are the accepted
            // `open_url` call and the https `window.open`; the file URL never arrives.
            EXPECT_TRUE(testing::wait_until([&] { return opener->urls().size() == 2; }));
            EXPECT_EQ(opener->urls(),
                      (std::vector<std::string>{"https://zumi.example/fr/mot-de-passe-oublie",
                                                "https://zumi.example/new"}));
        }));
}

TEST_F(Bridge, CallersOtherThanTheAppPageGetNothing) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(builder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        // A script that posts to the handler itself, without the transport's secret.
        auto forged = testing::page_eval(app, "main", R"(
            const text = await window.webkit.messageHandlers.zumi.postMessage(
                JSON.stringify({cmd: "echo_later", args: {}}));
            return JSON.parse(text);)");
        // A post made directly to the message handler, without the transport, is refused as not
        // allowed.
        EXPECT_EQ(forged, err("command `echo_later` is not allowed for this page"));
        // The transport's secret is not reachable from the page.
        auto exposed = testing::page_eval(
            app, "main", "return JSON.stringify(Object.keys(window.__ZUMI_TRANSPORT__))");
        // The exposed keys are exactly these five, so no secret is reachable through them.
        EXPECT_EQ(
            exposed,
            Json(R"(["invoke","transformCallback","unregisterCallback","listen","metadata"])"));
        // The marker is read-only.
        auto marker = testing::page_eval(app, "main", R"(
            try { window.__ZUMI_SHELL__ = false; } catch (e) {}
            return window.__ZUMI_SHELL__;)");
        // Assigning to the marker either throws or is ignored; it stays true.
        EXPECT_EQ(marker, Json(true));
        // A frame gets no transport and its calls are refused.
        auto frame = testing::page_eval(app, "main", R"(
            const frame = document.createElement("iframe");
            frame.srcdoc = "<p>frame</p>";
            document.body.appendChild(frame);
            await new Promise((resolve) => frame.addEventListener("load", resolve));
            const inner = frame.contentWindow;
            const text = await inner.webkit.messageHandlers.zumi.postMessage(
                JSON.stringify({cmd: "echo_later", args: {}}));
            return {transport: inner.__ZUMI_TRANSPORT__ === undefined, answer: JSON.parse(text)};)");
        // The frame sees no transport, and its direct post is refused like the forged one.
        EXPECT_EQ(frame,
                  Json({{"transport", true},
                        {"answer", err("command `echo_later` is not allowed for this page")}}));
    }));
}

TEST_F(Bridge, ThePageNeverLeavesTheAppOrigin) {
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(builder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        // WebKit is queried on the main thread through `on_main`.
        auto uri = [&] {
            return testing::on_main([&] {
                return std::string(webkit_web_view_get_uri(app.window("main")->web_view()));
            });
        };
        const std::string start = uri();
        EXPECT_EQ(start, "zumi://localhost/index.html");
        // Each outside address is tried twice, once as a page navigation and once as a load from
        // the engine side; all are refused.
        for (const char* away :
             {"https://example.invalid/", "file:///etc/passwd", "data:text/html,<p>x</p>"}) {
            (void)testing::page_eval(app, "main",
                                     "location.href = " + Json(away).dump() + "; return 1;");
            testing::on_main([&] {
                webkit_web_view_load_uri(app.window("main")->web_view(), away);
                return 0;
            });
        }
        // A navigation inside the origin still works, after the refused ones.
        (void)testing::page_eval(app, "main", "location.href = '/sub'; return 1;");
        // The in-origin navigation completes asynchronously, so the URI is polled until it reads
        // `/sub`.
        EXPECT_TRUE(testing::wait_until([&] {
            return std::string(webkit_web_view_get_uri(app.window("main")->web_view())) ==
                   "zumi://localhost/sub";
        }));
        // alert and confirm show nothing and do not block the page.
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        // `confirm` returns false with no dialog shown, so the script completes instead of
        // blocking.
        EXPECT_EQ(testing::page_eval(app, "main", "alert('x'); return confirm('y');"), Json(false));
    }));
}

}  // namespace
}  // namespace zumi
