/*
 * Checks how the client reads the server's user record and the sign-in answer that wraps it, and
 * what it writes back for the page. Each case feeds a raw body to json::read, which gives a value
 * or nothing. Every value read is passed to serialize_user_response, whose output is compared byte
 * for byte. The optional members always come out in one fixed order, with defaults filled in. The
 * balance is checked at the edges of a signed 64-bit whole number.
 */
#include "client/src/api/user_record.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zumi {
namespace {

// The five members the server must send, then `extra` members.
std::string user_body(std::string_view extra = "",
                      std::string_view id = "\"0f8fad5b-d9cb-469f-a165-70867728950e\"") {
    // `id` is pasted in as raw JSON text, so a caller can pass a quoted string or a bare number
    // such as 42. `extra` must begin with a comma because it goes straight after created_at.
    return R"({"id":)" + std::string(id) +
           R"(,"email":"rija@example.mg","display_name":"Rija","balance_mga":25000,)"
           R"("created_at":"2026-01-02T03:04:05Z")" +
           std::string(extra) + "}";
}

// What the page receives when the server sends none of the ten optional members: false for the
// flags, empty text for the strings and null for avatar_url.
constexpr std::string_view kMinimalUserForPage =
    R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","email":"rija@example.mg",)"
    R"("display_name":"Rija","balance_mga":25000,"created_at":"2026-01-02T03:04:05Z",)"
    R"("email_verified":false,"username":"","avatar":"","region":"","language":"","bio":"",)"
    R"("has_password":false,"has_google":false,"role":"","avatar_url":null})";

TEST(UserRecord, ReadsTheServersUserAndWritesAllFifteenMembersForThePage) {
    struct Case {
        std::string name;
        std::string body;
        // Holds the exact text serialize_user_response must give, or nothing when json::read must
        // refuse the body.
        std::optional<std::string> page;  // none: the record cannot be read
    };
    // The optional members are listed in reverse of the page's order, so the expected output shows
    // that writing does not follow the input's order.
    const std::string full =
        user_body(R"(,"avatar_url":"https://img/a.webp","role":"player","has_google":true,)"
                  R"("has_password":true,"bio":"Mpilalao \"Tana\"\n","language":"mg",)"
                  R"("region":"MG","avatar":"lemur","username":"rija","email_verified":true)");
    // Unknown members, including nested objects and repeated keys, are skipped. A known member
    // given twice, a null in a text member, or a boolean sent as text or 1 makes the record
    // unreadable. Upper-case, braced, URN and unhyphenated ids all come out in the same lower-case
    // hyphenated form. Surrounding blanks are accepted, but any text after the closing brace is
    // not.
    const Case cases[] = {
        {"all members, any order", full,
         R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","email":"rija@example.mg",)"
         R"("display_name":"Rija","balance_mga":25000,"created_at":"2026-01-02T03:04:05Z",)"
         R"("email_verified":true,"username":"rija","avatar":"lemur","region":"MG",)"
         R"("language":"mg","bio":"Mpilalao \"Tana\"\n","has_password":true,)"
         R"("has_google":true,"role":"player","avatar_url":"https://img/a.webp"})"},
        {"only the required members", user_body(), std::string(kMinimalUserForPage)},
        {"avatar_url null", user_body(R"(,"avatar_url":null)"), std::string(kMinimalUserForPage)},
        {"blanks around", " \r\n\t" + user_body() + "\n ", std::string(kMinimalUserForPage)},
        {"an extra member holding an object", user_body(R"(,"nickname":{"a":[1,{"b":null}]})"),
         std::string(kMinimalUserForPage)},
        {"an extra member given twice", user_body(R"(,"x":1,"x":2)"),
         std::string(kMinimalUserForPage)},
        {"id in upper case", user_body("", "\"0F8FAD5B-D9CB-469F-A165-70867728950E\""),
         std::string(kMinimalUserForPage)},
        {"id in braces", user_body("", "\"{0f8fad5b-d9cb-469f-a165-70867728950e}\""),
         std::string(kMinimalUserForPage)},
        {"id as a URN", user_body("", "\"URN:uuid:0f8fad5b-d9cb-469f-a165-70867728950e\""),
         std::string(kMinimalUserForPage)},
        {"id without hyphens", user_body("", "\"0f8fad5bd9cb469fa16570867728950e\""),
         std::string(kMinimalUserForPage)},
        {"id malformed", user_body("", "\"0f8fad5b-d9cb-469f-a165-70867728950\""), std::nullopt},
        {"id a number", user_body("", "42"), std::nullopt},
        {"username null", user_body(R"(,"username":null)"), std::nullopt},
        {"email twice", user_body(R"(,"email":"other@example.mg")"), std::nullopt},
        {"avatar_url twice", user_body(R"(,"avatar_url":null,"avatar_url":"x")"), std::nullopt},
        {"email_verified as text", user_body(R"(,"email_verified":"true")"), std::nullopt},
        {"has_google as 1", user_body(R"(,"has_google":1)"), std::nullopt},
        {"text after the record", user_body() + " {}", std::nullopt},
        {"a string in place", R"("user")", std::nullopt},
        {"null in place", "null", std::nullopt},
        {"an array in place", "[" + user_body() + "]", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto user = json::read<User>(c.body);
        // Reading must succeed exactly when a page is expected, and this stops the loop before a
        // missing value is dereferenced.
        ASSERT_EQ(user.has_value(), c.page.has_value());
        if (user) {
            EXPECT_EQ(serialize_user_response(*user), *c.page);
        }
    }
}

// Each required member is removed in turn. Because the body goes through nlohmann's parse and
// dump, the reader also gets it re-serialised, in whatever member order dump gives.
TEST(UserRecord, RequiresTheFirstFiveMembers) {
    for (std::string_view member : {"id", "email", "display_name", "balance_mga", "created_at"}) {
        SCOPED_TRACE(member);
        auto value = nlohmann::json::parse(user_body());
        value.erase(std::string(member));
        EXPECT_FALSE(json::read<User>(value.dump()));
    }
}

// 9223372036854775807 and its negative minus one are the edges, and one past the top is refused.
// 1500.0 and 15e2 are refused even though their values are whole, as are a quoted number and null.
TEST(UserRecord, ReadsTheBalanceAsAWholeSigned64BitNumber) {
    struct Case {
        std::string balance;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"-200", -200},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"1500.0", std::nullopt},
        {"15e2", std::nullopt},
        {"\"1500\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        std::string body = user_body();
        // Only balance_mga holds "25000" in the body, so the first match is always the balance.
        body.replace(body.find("25000"), 5, c.balance);
        auto user = json::read<User>(body);
        ASSERT_EQ(user.has_value(), c.value.has_value());
        if (!user) continue;
        EXPECT_EQ(user->balance_mga, *c.value);
        // The page must repeat the balance digits exactly as sent. The trailing comma pins the
        // match to the whole number, because created_at always follows.
        EXPECT_NE(serialize_user_response(*user).find("\"balance_mga\":" + c.balance + ","),
                  std::string::npos);
    }
}

// The answer needs one text token and one readable user, in either order. Unknown members are
// skipped and an empty token is accepted. A repeated token or user, a non-text or null token, a
// null or incomplete user, or trailing text is refused.
TEST(AuthResponse, NeedsExactlyOneTextTokenAndOneUser) {
    const std::string user = user_body();
    struct Case {
        std::string name;
        std::string body;
        bool reads;
    };
    const Case cases[] = {
        {"token and user", R"({"token":"t-1","user":)" + user + "}", true},
        {"user first, extra member", R"({"user":)" + user + R"(,"expires":3600,"token":""})", true},
        {"no token", R"({"user":)" + user + "}", false},
        {"no user", R"({"token":"t-1"})", false},
        {"token twice", R"({"token":"a","token":"b","user":)" + user + "}", false},
        {"user twice", R"({"token":"a","user":)" + user + R"(,"user":)" + user + "}", false},
        {"token a number", R"({"token":5,"user":)" + user + "}", false},
        {"token null", R"({"token":null,"user":)" + user + "}", false},
        {"user null", R"({"token":"a","user":null})", false},
        {"user without created_at",
         R"({"token":"a","user":{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","email":"e",)"
         R"("display_name":"d","balance_mga":1}})",
         false},
        {"text after", R"({"token":"a","user":)" + user + "} x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = json::read<AuthResponse>(c.body);
        EXPECT_EQ(answer.has_value(), c.reads);
    }
    // cases[1] puts the user first, adds an unknown member and has an empty token, so its values
    // are read back to show the empty token really survives.
    auto answer = json::read<AuthResponse>(cases[1].body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->token, "");
    EXPECT_EQ(answer->user.display_name, "Rija");
}

}  // namespace
}  // namespace zumi
