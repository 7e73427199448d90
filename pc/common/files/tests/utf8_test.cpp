/*
 * Table tests for the UTF-8 checks and conversions. They cover well-formedness, including overlong
 * forms, surrogates and code points above the maximum; replacement of ill-formed input with
 * U+FFFD; and round trips between UTF-8 and UTF-16. Embedded NUL bytes count as ordinary
 * characters throughout.
 */
#include "common/files/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zumi {
namespace {

TEST(IsValidUtf8, Cases) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ascii", "Zumi Store", true},
        {"two bytes", "\xC3\xA9", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x8E\xAE", true},
        {"byte-order mark", "\xEF\xBB\xBF", true},
        {"nul byte", std::string("a\0b", 3), true},
        {"largest code point", "\xF4\x8F\xBF\xBF", true},
        {"lone continuation", "\x80", false},
        {"latin-1", "caf\xE9", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"truncated", "\xE2\x82", false},
        {"bad continuation", "\xE2\x28\xA1", false},
        {"invalid lead", "\xFF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_valid_utf8(c.text), c.valid);
    }
}

// A truncated but otherwise valid prefix becomes one replacement, while each byte that cannot
// start or continue a sequence becomes its own. The surrogate case gives three because the second
// byte fails the range check and then each remaining byte is stray.
TEST(ToValidUtf8, ReplacesEachMaximalIllFormedSubsequence) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"valid text stays", "Zumi \xC3\xA9t\xC3\xA9", "Zumi \xC3\xA9t\xC3\xA9"},
        {"latin-1 byte", "caf\xE9", "caf\xEF\xBF\xBD"},
        {"truncated sequence is one", "a\xE2\x82z", "a\xEF\xBF\xBDz"},
        {"two stray continuations are two", "\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate bytes", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut at the end", "ok\xF0\x9F\x8E", "ok\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_valid_utf8(c.bytes), c.text);
    }
}

TEST(Utf16, ConvertsBothWays) {
    const struct {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"empty", "", u""},
        {"ascii", "Zumi Store.exe", u"Zumi Store.exe"},
        {"accents", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"outside the basic plane", "\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
        {"nul unit", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_utf16(c.utf8), c.utf16);
        EXPECT_EQ(from_utf16(c.utf16), c.utf8);
    }
    // to_utf16 replaces ill-formed bytes instead of failing. from_utf16 returns none for a lone
    // low surrogate, a lone high surrogate, or a high surrogate followed by a non-surrogate unit.
    EXPECT_EQ(to_utf16("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(from_utf16(std::u16string(1, char16_t(0xD800))), std::nullopt);
    EXPECT_EQ(from_utf16(std::u16string(1, char16_t(0xDC00))), std::nullopt);
    EXPECT_EQ(from_utf16(u"x" + std::u16string(1, char16_t(0xD83C)) + u"y"), std::nullopt);
}

}  // namespace
}  // namespace zumi
