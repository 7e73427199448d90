/*
 * Tests how page calls are parsed and admitted. parse_page_call turns the transport's JSON message
 * into a PageCall. admit_call routes it only when the caller's token matches, the page is on the
 * app address and the window carries the grant's label. Shell commands, named plugin:…|…, also
 * need an exact entry in the grant. Other names go to the application even when no such command
 * exists.
 */
#include "shell/call_gate.hpp"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Grant for window main with five shell commands, plus opener URLs for mail, phone and web
// schemes.
Grant client_like_grant() {
    return Grant{"main",
                 {"plugin:window|minimize", "plugin:window|close", "plugin:event|listen",
                  "plugin:opener|open_url", "plugin:opener|reveal_item_in_dir"},
                 {"mailto:*", "tel:*", "http://*", "https://*"}};
}

// Builds a call with empty args, and the default token equals the one app_page holds, so the token
// check passes.
PageCall call(std::string command, std::string token = "secret") {
    return PageCall{std::move(command), Json::object(), std::move(token)};
}

const Caller app_page{"secret", "zumi://localhost/index.html", "main"};

TEST(CallGate, ParsesTheTransportsMessages) {
    auto parsed = parse_page_call(R"({"token":"t","cmd":"api_base","args":{"a":1}})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->command, "api_base");
    EXPECT_EQ(parsed->token, "t");
    EXPECT_EQ(parsed->args, Json::parse(R"({"a":1})"));
    // A missing or null args becomes an empty object, while an args that is present but not an
    // object is refused with the invalid-argument text naming the command.
    EXPECT_EQ(parse_page_call(R"({"cmd":"x"})")->args, Json::object());
    EXPECT_EQ(parse_page_call(R"({"cmd":"x","args":null})")->args, Json::object());
    EXPECT_EQ(parse_page_call(R"({"cmd":"x","args":[1]})").error(),
              "invalid argument `args` for command `x`: expected an object");
    // Anything that is not an object with a string cmd, including empty text and non-JSON, gives
    // the one generic error.
    for (const char* bad : {"", "[]", "{\"cmd\":1}", "{\"args\":{}}", "not json"}) {
        EXPECT_EQ(parse_page_call(bad).error(), "malformed command call") << bad;
    }
}

TEST(CallGate, RoutesTrustedCalls) {
    const Grant grant = client_like_grant();
    EXPECT_EQ(admit_call(call("list_games"), app_page, grant), CallRoute::Application);
    // Unknown non-shell names still route to Application, so whether the command exists is decided
    // on that side.
    EXPECT_EQ(admit_call(call("no_such_command"), app_page, grant), CallRoute::Application);
    EXPECT_EQ(admit_call(call("plugin:window|minimize"), app_page, grant), CallRoute::Shell);
    EXPECT_EQ(admit_call(call("plugin:opener|reveal_item_in_dir"), app_page, grant),
              CallRoute::Shell);
}

TEST(CallGate, RefusesUngrantedShellCommands) {
    const Grant grant = client_like_grant();
    for (const char* name :
         {"plugin:window|maximize", "plugin:window|set_title", "plugin:opener|open_path",
          "plugin:dialog|message", "plugin:notification|notify", "plugin:window|MINIMIZE"}) {
        // Grant names match exactly and case-sensitively, so MINIMIZE is refused just like
        // commands that were never granted.
        EXPECT_EQ(admit_call(call(name), app_page, grant).error(),
                  "command `" + std::string(name) + "` is not allowed for this page");
    }
}

TEST(CallGate, RefusesEveryCallFromAnyoneButTheAppPageOfTheGrantedWindow) {
    const Grant grant = client_like_grant();
    const std::pair<Caller, PageCall> cases[] = {
        // a script without the transport's token (another frame, another world)
        {app_page, call("list_games", "")},
        {app_page, call("list_games", "guess")},
        // a page of another origin in the window
        {{"secret", "https://example.com/", "main"}, call("list_games")},
        {{"secret", "zumi://localhost.example.com/", "main"}, call("list_games")},
        {{"secret", "zumi://localhostx/", "main"}, call("plugin:window|minimize")},
        {{"secret", "file:///etc/passwd", "main"}, call("plugin:window|minimize")},
        {{"secret", "", "main"}, call("list_games")},
        // another window
        {{"secret", "zumi://localhost/index.html", "other"}, call("plugin:window|minimize")},
        // a window with no token at all
        {{"", "zumi://localhost/index.html", "main"}, call("list_games", "")},
    };
    for (const auto& [caller, page_call] : cases) {
        EXPECT_EQ(admit_call(page_call, caller, grant).error(),
                  "command `" + page_call.command + "` is not allowed for this page")
            << caller.page_uri << " " << caller.window_label << " " << page_call.token;
    }
}

// An app address has scheme zumi and host exactly localhost, with no port or userinfo, while the
// path and query may be anything or absent.
TEST(CallGate, AppAddresses) {
    EXPECT_TRUE(is_app_address("zumi://localhost"));
    EXPECT_TRUE(is_app_address("zumi://localhost/"));
    EXPECT_TRUE(is_app_address("zumi://localhost/a/b?c"));
    EXPECT_FALSE(is_app_address("zumi://localhost:8080/"));
    EXPECT_FALSE(is_app_address("zumi://localhost@evil/"));
    EXPECT_FALSE(is_app_address("http://localhost/"));
}

}  // namespace
}  // namespace zumi
