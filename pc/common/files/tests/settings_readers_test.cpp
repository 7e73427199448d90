/*
 * Table tests for two parsers of small settings texts. read_download_limit accepts only plain
 * decimal digits surrounded by space, tab, CR or LF. It yields 0 for anything else, including
 * overflow, signs, leading zeros, a byte-order mark or a NUL. read_json_bool accepts only
 * lowercase true or false with the same surrounding whitespace.
 */
#include "common/files/settings_readers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>


namespace zumi {
namespace {

TEST(ReadDownloadLimit, Cases) {
    struct Case {
        std::string text;
        std::uint64_t limit;
    };
    // 18446744073709551615 is the largest uint64; one more overflows and reads as 0, the same
    // value as a refused text.
    const Case cases[] = {
        {" 20000\n", 20000},
        {"20000", 20000},
        {"\t\r\n 20000 \t\r\n", 20000},
        {"12345", 12345},  // taken as read, even if the setter would refuse it
        {"0", 0},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", 0},
        {"99999999999999999999999", 0},
        {"-10000", 0},
        {"-0", 0},
        {"+20000", 0},
        {"1.5", 0},
        {"20000.0", 0},
        {"2e4", 0},
        {"2E4", 0},
        {"\"20000\"", 0},
        {"20000a", 0},
        {"20000 1", 0},
        {"\xEF\xBB\xBF"
         "20000",
         0},
        {"", 0},
        {" \n", 0},
        {"007", 0},
        {"null", 0},
        {"true", 0},
        {"[20000]", 0},
        {"{\"limit\":20000}", 0},
        {"\f20000", 0},
        {"\v20000", 0},
        {"20000\xC2\xA0", 0},
        {std::string("20000\0", 6), 0},
    };
    for (const Case& c : cases) {
        // The trace shows the failing text, since many cases expect the same result.
        SCOPED_TRACE("text: " + c.text);
        EXPECT_EQ(read_download_limit(c.text), c.limit);
    }
}

TEST(ReadJsonBool, Cases) {
    struct Case {
        std::string text;
        std::optional<bool> value;
    };
    const Case cases[] = {
        {"false", false},
        {"true", true},
        {" true\r\n", true},
        {"\t\n false \r", false},
        {"False", std::nullopt},
        {"TRUE", std::nullopt},
        {"0", std::nullopt},
        {"1", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"\"true\"", std::nullopt},
        {"truex", std::nullopt},
        {"true false", std::nullopt},
        {"\xEF\xBB\xBF"
         "true",
         std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_EQ(read_json_bool(c.text), c.value);
    }
}

}  // namespace
}  // namespace zumi
