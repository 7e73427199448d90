/*
 * Tests that parse_uuid accepts four text forms and refuses a set of near misses, and that
 * to_string prints one form for all of them. The accepted forms are hyphenated 8-4-4-4-12, 32 bare
 * hex digits, hyphenated inside braces, and hyphenated after a urn:uuid: prefix. Hex digits and
 * prefix letters may be in any case.
 */
#include "common/json/uuid.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zumi::json {
namespace {

// Every accepted form must print back as this lowercase hyphenated text, whatever case it was read
// in.
constexpr std::string_view canonical = "0123abcd-ef45-6789-abcd-ef0123456789";

TEST(Uuid, TheFourTextForms) {
    const std::string accepted[] = {
        "0123abcd-ef45-6789-abcd-ef0123456789",
        "0123ABCD-EF45-6789-ABCD-EF0123456789",
        "0123abcdef456789abcdef0123456789",
        "0123ABCDef456789abcdEF0123456789",
        "{0123abcd-ef45-6789-abcd-ef0123456789}",
        "{0123ABCD-EF45-6789-ABCD-EF0123456789}",
        "urn:uuid:0123abcd-ef45-6789-abcd-ef0123456789",
        "URN:UUID:0123ABCD-EF45-6789-ABCD-EF0123456789",
        "UrN:uUiD:0123abcd-ef45-6789-abcd-ef0123456789",
    };
    for (const std::string& text : accepted) {
        SCOPED_TRACE(text);
        const auto uuid = parse_uuid(text);
        ASSERT_TRUE(uuid.has_value());
        EXPECT_EQ(to_string(*uuid), canonical);
    }
}

// Braces and the urn prefix take only the hyphenated form. Leading spaces or a sign are refused
// rather than skipped, and hyphens must sit at exactly the 8-4-4-4-12 positions.
TEST(Uuid, OtherTextsRefused) {
    const std::string refused[] = {
        "",
        "0123abcd-ef45-6789-abcd-ef012345678",    // one digit short
        "0123abcd-ef45-6789-abcd-ef01234567890",  // one digit long
        "0123abcdef456789abcdef012345678g",       // not hexadecimal
        "0123abcd-ef45-6789-abcd_ef0123456789",   // wrong separator
        "0123abcde-f45-6789-abcd-ef0123456789",   // hyphen misplaced
        "0123abcd-ef45-6789-abcdef-0123456789",
        "{0123abcdef456789abcdef0123456789}",  // braces need the hyphenated form
        "{0123abcd-ef45-6789-abcd-ef0123456789",
        "(0123abcd-ef45-6789-abcd-ef0123456789)",
        "urn:uuid:0123abcdef456789abcdef0123456789",
        "uuid:0123abcd-ef45-6789-abcd-ef0123456789",
        "urn:uuid:{0123abcd-ef45-6789-abcd-ef01234567}",
        " 0123abcd-ef45-6789-abcd-ef0123456789",
        "+123abcd-ef45-6789-abcd-ef0123456789",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_uuid(text).has_value());
    }
}

}  // namespace
}  // namespace zumi::json
