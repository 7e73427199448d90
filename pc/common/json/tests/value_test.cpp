/*
 * Tests parse_value, which yields a value only when the text holds exactly one well-formed JSON
 * value. Also tests dump_compact, which writes a value with no spaces and with object keys sorted
 * by byte, and never throws on invalid UTF-8.
 */
#include "common/json/value.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/json/tokens.hpp"

namespace zumi::json {
namespace {

TEST(ParseValue, ExactlyOneValue) {
    // JSON whitespace is only space, tab, CR and LF, so a form feed is refused. A byte-order mark,
    // an embedded NUL, trailing content, invalid UTF-8, a trailing comma and a number beyond the
    // double range, even nested, all give no value. With a duplicate key the last one wins.
    const struct {
        std::string text;
        std::optional<nlohmann::json> value;
    } cases[] = {
        {"null\n", nlohmann::json(nullptr)},
        {" \t\r\n[1,\"a\",{\"k\":true}] ", nlohmann::json::parse(R"([1,"a",{"k":true}])")},
        {"-0", nlohmann::json(0)},
        {"18446744073709551615", nlohmann::json(18446744073709551615u)},
        {R"({"k":1,"k":2})", nlohmann::json::parse(R"({"k":2})")},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"\xEF\xBB\xBFnull", std::nullopt},
        {"null x", std::nullopt},
        {"1 2", std::nullopt},
        {"\fnull", std::nullopt},
        {std::string("null\0", 5), std::nullopt},
        {"nul", std::nullopt},
        {"1e400", std::nullopt},
        {R"([1,{"k":-1e400}])", std::nullopt},
        {"\"\xC3\"", std::nullopt},
        {"[1,]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_value(c.text), c.value);
    }
}

TEST(ParseValue, NestingDepthIsBounded) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // Exactly max_depth nested arrays are accepted and one more is refused; 100000 unclosed
    // brackets are refused as well.
    EXPECT_TRUE(parse_value(nested(max_depth)).has_value());
    EXPECT_FALSE(parse_value(nested(max_depth + 1)).has_value());
    EXPECT_FALSE(parse_value(std::string(100000, '[')).has_value());
}

TEST(DumpCompact, RequestBodiesInByteOrder) {
    nlohmann::json body;
    body["source"] = "pc";
    body["game"] = nullptr;
    body["away"] = false;
    EXPECT_EQ(dump_compact(body), R"({"away":false,"game":null,"source":"pc"})");

    nlohmann::json keys;
    keys["\xC3\xA9"] = 1;  // é sorts after every ASCII letter
    keys["z"] = 2;
    keys["Z"] = 3;
    keys["a"] = nlohmann::json::array({nlohmann::json::object({{"y", 1}, {"x", 2}})});
    // Ordering is by raw bytes, so uppercase "Z" (0x5A) comes before lowercase "a", and keys
    // inside nested objects are sorted too.
    EXPECT_EQ(dump_compact(keys), "{\"Z\":3,\"a\":[{\"x\":2,\"y\":1}],\"z\":2,\"\xC3\xA9\":1}");
}

TEST(DumpCompact, InvalidUtf8NeverThrows) {
    const nlohmann::json body = {{"name",
                                  "a\xFF"
                                  "b"}};
    // The invalid byte 0xFF becomes the replacement character EF BF BD, so the output is valid
    // UTF-8 and parses back.
    const std::string text = dump_compact(body);
    EXPECT_EQ(text,
              "{\"name\":\"a\xEF\xBF\xBD"
              "b\"}");
    EXPECT_TRUE(parse_value(text).has_value());
}

}  // namespace
}  // namespace zumi::json
