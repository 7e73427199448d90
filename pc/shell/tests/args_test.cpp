/*
 * Checks how arg and optional_arg convert a call's JSON arguments and which rejection texts they
 * give. Each case builds an Invocation for set_download_limit through call_with, with a channel
 * that drops answers, and reads key k. The expected errors repeat the texts that rejection
 * produces.
 */
#include "shell/args.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace zumi {
namespace {

// Answers are never inspected here, so each one is dropped.
class NoAnswer final : public AnswerChannel {
  public:
    void resolve(Json) override {}
    void resolve(JsonText) override {}
    void reject(Json) override {}
};

Invocation call_with(std::string_view args) {
    // Json::parse throws on bad text, so each case's args must be valid JSON.
    return Invocation(nullptr, "set_download_limit", Json::parse(args), "main",
                      std::make_shared<NoAnswer>());
}

// A null value is reported like an absent key, with this same text.
const std::string missing = "command `set_download_limit` is missing its required key `k`";

std::string invalid(std::string_view expected) {
    return "invalid argument `k` for command `set_download_limit`: expected " +
           std::string(expected);
}

TEST(Args, UnsignedIntegers) {
    struct Case {
        const char* args;
        std::expected<std::uint64_t, std::string> want;
    };
    const std::string u64 = invalid("an unsigned 64-bit integer");
    // Only JSON integers from 0 to 2^64−1 pass: 2^64 overflows, and 1.0 or 2e4 are refused though
    // their values are whole, because they are written as floats.
    const Case cases[] = {
        {R"({"k": 20000})", 20000u},
        {R"({"k": 0})", 0u},
        {R"({"k": 18446744073709551615})", std::numeric_limits<std::uint64_t>::max()},
        {R"({"k": 18446744073709551616})", std::unexpected(u64)},
        {R"({"k": 1.5})", std::unexpected(u64)},
        {R"({"k": 1.0})", std::unexpected(u64)},
        {R"({"k": 2e4})", std::unexpected(u64)},
        {R"({"k": -1})", std::unexpected(u64)},
        {R"({"k": "20000"})", std::unexpected(u64)},
        {R"({"k": true})", std::unexpected(u64)},
        {R"({})", std::unexpected(missing)},
        {R"({"k": null})", std::unexpected(missing)},
    };
    for (const auto& c : cases) {
        // Streaming c.args names the failing case in the test output.
        EXPECT_EQ(arg<std::uint64_t>(call_with(c.args), "k"), c.want) << c.args;
    }
}

TEST(Args, SignedIntegers) {
    const std::string i64 = invalid("a signed 64-bit integer");
    // The exact ends of the int64 range pass; one past the maximum, and the float 3.0, are
    // refused.
    EXPECT_EQ(arg<std::int64_t>(call_with(R"({"k": -9223372036854775808})"), "k"),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(arg<std::int64_t>(call_with(R"({"k": 9223372036854775807})"), "k"),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(arg<std::int64_t>(call_with(R"({"k": 9223372036854775808})"), "k"),
              std::unexpected(i64));
    EXPECT_EQ(arg<std::int64_t>(call_with(R"({"k": 3.0})"), "k"), std::unexpected(i64));
}

TEST(Args, BooleansTextsAndArrays) {
    EXPECT_EQ(arg<bool>(call_with(R"({"k": false})"), "k"), false);
    // Values are never coerced: "true" is not a boolean and 1 is not a string.
    EXPECT_EQ(arg<bool>(call_with(R"({"k": "true"})"), "k"), std::unexpected(invalid("a boolean")));
    EXPECT_EQ(arg<std::string>(call_with(R"({"k": "é"})"), "k"), "é");
    EXPECT_EQ(arg<std::string>(call_with(R"({"k": 1})"), "k"),
              std::unexpected(invalid("a string")));
    EXPECT_EQ(arg<std::vector<std::string>>(call_with(R"({"k": ["a", "b"]})"), "k"),
              (std::vector<std::string>{"a", "b"}));
    // An array is refused as a whole when any element has the wrong type.
    EXPECT_EQ(arg<std::vector<std::string>>(call_with(R"({"k": ["a", 1]})"), "k"),
              std::unexpected(invalid("an array of strings")));
    EXPECT_EQ(arg<std::vector<std::int64_t>>(call_with(R"({"k": [1, -2]})"), "k"),
              (std::vector<std::int64_t>{1, -2}));
    EXPECT_EQ(arg<std::vector<std::int64_t>>(call_with(R"({"k": [1, 2.5]})"), "k"),
              std::unexpected(invalid("an array of signed 64-bit integers")));
    EXPECT_EQ(arg<std::vector<std::uint64_t>>(call_with(R"({"k": [-1]})"), "k"),
              std::unexpected(invalid("an array of unsigned 64-bit integers")));
}

TEST(Args, OptionalArgumentsTreatNullAsAbsent) {
    // optional_arg gives an empty optional for null or an absent key, but a wrong type is still an
    // error.
    EXPECT_EQ(optional_arg<std::int64_t>(call_with(R"({"k": null})"), "k").value(), std::nullopt);
    EXPECT_EQ(optional_arg<std::int64_t>(call_with(R"({})"), "k").value(), std::nullopt);
    EXPECT_EQ(optional_arg<std::int64_t>(call_with(R"({"k": 7})"), "k").value(), 7);
    EXPECT_EQ(optional_arg<std::int64_t>(call_with(R"({"k": "7"})"), "k"),
              std::unexpected(invalid("a signed 64-bit integer")));
}

TEST(Args, AnyJson) {
    EXPECT_EQ(arg<Json>(call_with(R"({"k": {"a": [1]}})"), "k"), Json::parse(R"({"a": [1]})"));
    // Even arg<Json>, which takes any value, counts null as missing, while false is kept as a
    // value.
    EXPECT_EQ(arg<Json>(call_with(R"({"k": null})"), "k"), std::unexpected(missing));
    EXPECT_EQ(optional_arg<Json>(call_with(R"({"k": null})"), "k").value(), std::nullopt);
    EXPECT_EQ(optional_arg<Json>(call_with(R"({"k": false})"), "k").value(), Json(false));
}

}  // namespace
}  // namespace zumi
