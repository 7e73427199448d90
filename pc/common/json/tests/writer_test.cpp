/*
 * Tests the exact text write produces for floats, doubles, strings, integers, booleans and the
 * test records. Reading records with read and read_array, then writing them again, must reproduce
 * the same text. The string cases also check that every output parses back with parse_value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/json/tests/records.hpp"

namespace zumi::json::test {
namespace {

// Numbers print with the shortest digits that read back to the same float and keep ".0" when
// integral. 1e-6 and 1e12 print plainly, while 1e-7 and 1e13 take exponent form, with "+" on
// positive exponents. NaN and infinities become null.
TEST(JsonWriter, FloatsShortestRoundTrip) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // 123456789 is not a float: the nearest is 123456792, and 12345679 is the shortest digit
    // string that reads back to it, padded to 123456790.0.
    const struct {
        float value;
        std::string text;
    } cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {4.7f, "4.7"},
        {-4.7f, "-4.7"},
        {4.0f, "4.0"},
        {12.25f, "12.25"},
        {0.1f, "0.1"},
        {1e-6f, "0.000001"},
        {1.234e-5f, "0.00001234"},
        {1e-7f, "1e-7"},
        {2.5e-7f, "2.5e-7"},
        {123456789.0f, "123456790.0"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e+13"},
        {1.5e13f, "1.5e+13"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {infinity, "null"},
        {-infinity, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(write(c.value), c.text);
    }
}

TEST(JsonWriter, DoublesShortestRoundTrip) {
    // Doubles are printed at double precision: 4.7f widened to double is not 4.7, so its digits up
    // to the shortest double round trip are written.
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0.0, "0.0"},
        {524288.0, "524288.0"},
        {0.1, "0.1"},
        {double{4.7f}, "4.699999809265137"},
        {1.5e13, "1.5e+13"},
        {1e-7, "1e-7"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(write(c.value), c.text);
    }
}

TEST(JsonWriter, StringsEscapedAndAlwaysValid) {
    const struct {
        std::string text, json;
    } cases[] = {
        {"plain /é€😀\x7f", "\"plain /é€😀\x7f\""},
        {"\"\\", R"("\"\\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},                                                       // stray byte
        {"\xE2\x82", "\"\xEF\xBF\xBD\""},                              // cut sequence
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // > U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(write(c.text), c.json);
        EXPECT_TRUE(parse_value(write(c.text)).has_value());
    }
}

TEST(JsonWriter, IntegersAndBooleans) {
    EXPECT_EQ(write(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(write(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // A uint8_t is written as a number, not as a character.
    EXPECT_EQ(write(std::uint8_t{200}), "200");
    EXPECT_EQ(write(true), "true");
}

TEST(JsonWriter, RecordsInTableOrderWithEveryMember) {
    // Members may come in any order and the id in braced uppercase form. Absent optional members
    // come back as null or as the member's default.
    const auto minimal = read<Game>(
        R"({"platforms":[],"price_mga":-5,"slug":"s","id":"{01234567-89AB-CDEF-0123-456789ABCDEF}"})");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(write(*minimal),
              R"({"id":"01234567-89ab-cdef-0123-456789abcdef","slug":"s","price_mga":-5,)"
              R"("cover_url":null,"platforms":[],"studio":"","download":null,"rating":0.0,)"
              R"("rating_count":0,"featured_rank":null,"demo":false})");

    Game full;
    full.slug = "a\"b";
    full.cover_url = "c";
    full.platforms = {Platform::android, Platform::windows};
    full.download = Download{"u", 7, {"m1", "m2"}};
    full.rating = 4.7f;
    full.featured_rank = 2;
    full.demo = true;
    // The slug's quote must come back escaped. Reading the whole array back and writing it again
    // must give exactly the same text.
    const std::string text = write(std::vector<Game>{full});
    EXPECT_EQ(text, R"([{"id":"00000000-0000-0000-0000-000000000000","slug":"a\"b","price_mga":0,)"
                    R"("cover_url":"c","platforms":["android","windows"],"studio":"",)"
                    R"("download":{"url":"u","size":7,"mirrors":["m1","m2"]},"rating":4.7,)"
                    R"("rating_count":0,"featured_rank":2,"demo":true}])");
    const auto again = read_array<Game>(text);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(write(*again), text);
}

TEST(JsonWriter, AnyValueMembersCompact) {
    // Spacing in the parsed value is dropped and its keys are sorted on output.
    const LiveEvent event{nlohmann::json::parse(R"({ "b" : [1, 2.5], "a" : "x" })")};
    EXPECT_EQ(write(event), R"({"notification":{"a":"x","b":[1,2.5]}})");
    EXPECT_EQ(write(LiveEvent{}), R"({"notification":null})");
}

}  // namespace
}  // namespace zumi::json::test
