/*
 * Tests Grant's checks and the rejection texts. Opener URLs must match one of the grant's globs as
 * whole text, where * matches any run of characters, case and spaces included. Command names must
 * match exactly, and each rejection builder puts the command and key names into a fixed sentence.
 */
#include <gtest/gtest.h>

#include "shell/grant.hpp"
#include "shell/rejection.hpp"

namespace zumi {
namespace {

TEST(Grant, OpenerScopeGlobs) {
    const Grant grant{"main", {}, {"mailto:*", "tel:*", "http://*", "https://*"}};
    for (const char* url : {"https://zumi.example/fr/pc/joueur/a%20b", "http://x", "mailto:a@b",
                            "tel:+261", "https://"}) {
        EXPECT_TRUE(grant.url_in_scope(url)) << url;
    }
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "HTTPS://x", " https://x",
                            "ftp://x", "zumi://localhost/", "", "smb://host/share"}) {
        EXPECT_FALSE(grant.url_in_scope(url)) << url;
    }
}

TEST(Grant, GlobMatching) {
    // A glob must match the whole text. * matches the empty text, consecutive stars act as one,
    // and an empty pattern does not match x.
    EXPECT_TRUE(glob_match("*", ""));
    EXPECT_TRUE(glob_match("a*b*c", "a-b-b-c"));
    EXPECT_FALSE(glob_match("a*b*c", "a-b-b-"));
    EXPECT_TRUE(glob_match("**x", "yyx"));
    EXPECT_FALSE(glob_match("", "x"));
}

TEST(Grant, ExactNames) {
    const Grant grant{"main", {"plugin:window|minimize"}, {}};
    EXPECT_TRUE(grant.allows("plugin:window|minimize"));
    // Neither a trailing space nor a missing letter is tolerated.
    EXPECT_FALSE(grant.allows("plugin:window|minimize "));
    EXPECT_FALSE(grant.allows("plugin:window|minimiz"));
    EXPECT_TRUE(is_shell_command("plugin:event|listen"));
    EXPECT_FALSE(is_shell_command("api_base"));
}

TEST(Rejections, NameTheCommandAndTheKey) {
    namespace r = rejection;
    // Each builder wraps the names in backticks inside a fixed sentence, e.g. not_allowed gives
    // the same text admit_call returns for a refused call.
    const std::pair<std::string, const char*> cases[] = {
        {r::unknown_command("API_BASE"), "command `API_BASE` not found"},
        {r::missing_key("install_game", "size"),
         "command `install_game` is missing its required key `size`"},
        {r::invalid_argument("set_download_limit", "bytesPerSecond", "an unsigned 64-bit integer"),
         "invalid argument `bytesPerSecond` for command `set_download_limit`: expected an "
         "unsigned 64-bit integer"},
        {r::unregistered_state("download_limit", "rate"),
         "state `rate` of command `download_limit` is not managed"},
        {r::not_allowed("plugin:window|maximize"),
         "command `plugin:window|maximize` is not allowed for this page"},
        {r::not_supported("plugin:app|version"),
         "command `plugin:app|version` is not supported by this shell"},
        {r::url_outside_scope("plugin:opener|open_url"),
         "command `plugin:opener|open_url` refused: the URL is outside the allowed scope"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(text, want);
}

}  // namespace
}  // namespace zumi
