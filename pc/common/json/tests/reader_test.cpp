/*
 * Table-driven tests of the strict reader on the test records. Each Case gives a text and either
 * no fault, meaning it must read, or the fault and member name the read must report;
 * expect_outcome compares a result with it. The tests cover what may surround a value, matching
 * members by key, integer and float widths with their written-back form, null handling, nested
 * records and lists, whole-array failure, the depth bound, any-value members and whole texts read
 * as one scalar.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/json/tests/records.hpp"

namespace zumi::json::test {
namespace {

using ::testing::HasSubstr;

struct Case {
    std::string text;
    std::optional<Fault> fault;  // none: the text reads
    // Left empty when the fault names no member, as for syntax faults or a wrong top-level type.
    std::string member = {};     // the member the fault names
};

// Takes any std::expected from read or read_array. gtest evaluates the streamed message only when
// the expectation fails, so error() is read only when there is no value.
void expect_outcome(const auto& result, const Case& c) {
    if (!c.fault) {
        EXPECT_TRUE(result.has_value()) << "fault " << static_cast<int>(result.error().fault);
        return;
    }
    // ASSERT leaves the function on failure, so error() below is never read from a result that
    // holds a value.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().fault, *c.fault);
    EXPECT_EQ(result.error().member, c.member);
}

TEST(StrictReader, TextAroundTheValue) {
    const std::string body = R"({"code":"x"})";
    // Only space, tab, CR and LF may surround the value; form feed, vertical tab, no-break space,
    // trailing text and NUL are syntax faults, while a byte-order mark has its own fault.
    const Case cases[] = {
        {body, {}},
        {" \t\r\n" + body + " \t\r\n", {}},
        {"\xEF\xBB\xBF" + body, Fault::byte_order_mark},
        {body + " x", Fault::syntax},
        {body + "{}", Fault::syntax},
        {body + std::string(1, '\0'), Fault::syntax},
        {"\f" + body, Fault::syntax},
        {body + "\v", Fault::syntax},
        {"\xC2\xA0" + body, Fault::syntax},  // no-break space
        {"", Fault::syntax},
        {"  ", Fault::syntax},
        {R"({"code":"x",})", Fault::syntax},
        {R"({"code":"x" /* note */})", Fault::syntax},
        {R"({"code":"\ud800"})", Fault::syntax},  // lone surrogate
        {"{\"code\":\"\xFF\"}", Fault::syntax},   // not UTF-8
        {"{\"code\":\"a\nb\"}", Fault::syntax},   // raw control character
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the text of the case.
        SCOPED_TRACE(c.text);
        expect_outcome(read<ApiError>(c.text), c);
    }
}

TEST(StrictReader, MembersByExactName) {
    const Case cases[] = {
        {R"({"code":"x","code":"x"})", Fault::duplicate_member, "code"},
        {R"({"code":"x","c\u006fde":"y"})", Fault::duplicate_member, "code"},
        {R"({"n":1,"n":{"a":[1,{"b":null}]},"n":"s","code":"x"})", {}},
        // A skipped member only has to be well-formed, even beyond the float range.
        {R"({"n":1e400,"code":"x","m":[-1E+999,{"a":"1e400","b":1e400}]})", {}},
        {"{\"n\":1" + std::string(400, '0') + R"(,"code":"x"})", {}},
        {R"({"n":01e400,"code":"x"})", Fault::syntax},
        {R"({"n":1e400.5,"code":"x"})", Fault::syntax},
        {R"({"Code":"x"})", Fault::missing_member, "code"},
        {R"({})", Fault::missing_member, "code"},
        {R"({"code":null})", Fault::null_not_allowed, "code"},
        {R"({"code":5})", Fault::wrong_type, "code"},
        {R"({"code":["x"]})", Fault::wrong_type, "code"},
        {R"("code")", Fault::wrong_type},
        {R"([{"code":"x"}])", Fault::wrong_type},
        {R"(null)", Fault::null_not_allowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_outcome(read<ApiError>(c.text), c);
    }
    EXPECT_EQ(read<ApiError>(R"({"c\u006fde":"\u00e9\n"})")->code, "\xC3\xA9\n");
}

TEST(StrictReader, NumberWidths) {
    struct WidthCase {
        std::string member, number;
        std::optional<Fault> fault;
        std::string written = {};  // the member as written back, when it reads
    };
    // Each case is one member of a Widths object; written is what write() produces for it, e.g. u8
    // "-0" writes back as "0" and f64 "1e3" as "1000.0".
    const WidthCase cases[] = {
        {"u8", "255", {}, "255"},
        {"u8", "-0", {}, "0"},
        {"u8", "256", Fault::out_of_range},
        {"u8", "-1", Fault::out_of_range},
        {"u16", "65535", {}, "65535"},
        {"u16", "65536", Fault::out_of_range},
        {"u32", "4294967295", {}, "4294967295"},
        {"u32", "4294967296", Fault::out_of_range},
        {"u64", "18446744073709551615", {}, "18446744073709551615"},
        {"u64", "18446744073709551616", Fault::out_of_range},
        {"u64", "-1", Fault::out_of_range},
        {"i32", "-2147483648", {}, "-2147483648"},
        {"i32", "2147483647", {}, "2147483647"},
        {"i32", "2147483648", Fault::out_of_range},
        {"i32", "-2147483649", Fault::out_of_range},
        {"i64", "-9223372036854775808", {}, "-9223372036854775808"},
        {"i64", "9223372036854775807", {}, "9223372036854775807"},
        {"i64", "9223372036854775808", Fault::out_of_range},
        {"i64", "-9223372036854775809", Fault::out_of_range},
        {"i64", "-200", {}, "-200"},
        {"i64", "100.0", Fault::fraction_or_exponent},
        {"i64", "1e3", Fault::fraction_or_exponent},
        {"i64", "1E3", Fault::fraction_or_exponent},
        {"i64", "0e0", Fault::fraction_or_exponent},
        {"i64", "-0.0", Fault::fraction_or_exponent},
        {"u8", "1.5", Fault::fraction_or_exponent},
        {"i64", "\"5\"", Fault::wrong_type},
        {"i64", "true", Fault::wrong_type},
        {"i64", "null", Fault::null_not_allowed},
        {"i64", "05", Fault::syntax},
        {"i64", "+5", Fault::syntax},
        {"f64", "1e3", {}, "1000.0"},
        {"f64", "-0", {}, "-0.0"},
        {"f64", "18446744073709551616", {}, "1.8446744073709552e+19"},
        {"f64", "1e400", Fault::out_of_range},
        {"u64", "1e400", Fault::fraction_or_exponent},
        {"i64", "-1" + std::string(400, '0'), Fault::out_of_range},
        {"f64", "true", Fault::wrong_type},
        {"f64", "null", Fault::null_not_allowed},
    };
    for (const WidthCase& c : cases) {
        const std::string text = "{\"" + c.member + "\":" + c.number + "}";
        SCOPED_TRACE(text);
        const auto result = read<Widths>(text);
        // Syntax faults come from tokenizing before any member is read, so they name no member;
        // every other fault names the member under test.
        expect_outcome(result, {text, c.fault, c.fault == Fault::syntax ? "" : c.member});
        if (result) {
            // Checks only this member's text within the written record.
            EXPECT_THAT(write(*result), HasSubstr("\"" + c.member + "\":" + c.written));
        }
    }
}

TEST(StrictReader, FloatsTakeAnyNumber) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    const struct {
        std::string number;
        float value;
    } cases[] = {
        {"4", 4.0f},
        {"4.7", 4.7f},
        {"-0", -0.0f},
        {"-0.0", -0.0f},
        {"1e-50", 0.0f},
        {"18446744073709551616", 18446744073709551616.0f},
        {"3.4028235e38", largest},
        {"3.4028235677973362e38", largest},   // just below halfway to 2^128
        {"3.4028235677973366e38", infinity},  // halfway: rounds to even, which is infinity
        {"1e39", infinity},
        {"-1e39", -infinity},
        {"1.7976931348623157e308", infinity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto result = read<Widths>("{\"f32\":" + c.number + "}");
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->f32, c.value);
        // EXPECT_EQ treats -0.0f and 0.0f as equal, so the sign is compared separately.
        EXPECT_EQ(std::signbit(result->f32), std::signbit(c.value));
    }
    // 1e400 already fails as a double, before any conversion to float.
    const Case failures[] = {
        {R"({"f32":1e400})", Fault::out_of_range, "f32"},  // beyond the 64-bit range
        {R"({"f32":-1e400})", Fault::out_of_range, "f32"},
        {R"({"f32":null})", Fault::null_not_allowed, "f32"},
        {R"({"f32":"4"})", Fault::wrong_type, "f32"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.text);
        expect_outcome(read<Widths>(c.text), c);
    }
}

// A game with its required members and `members` after them.
std::string game_with(std::string_view members, std::string_view platforms = "[]") {
    // members are appended after platforms and so must start with a comma; the id is 32 hex
    // digits, which the cases show reading as a valid Uuid.
    return R"({"id":"0123456789abcdef0123456789abcdef","slug":"s","price_mga":1,"platforms":)" +
           std::string(platforms) + std::string(members) + "}";
}

TEST(StrictReader, NullOnlyForOptionalMembers) {
    // cover_url, download and featured_rank accept null; studio, rating, demo and platforms refuse
    // it. A null element inside platforms names "platforms" because elements have no key of their
    // own.
    const Case cases[] = {
        {game_with(""), {}},
        {game_with(R"(,"cover_url":null,"download":null,"featured_rank":null)"), {}},
        {game_with(R"(,"studio":null)"), Fault::null_not_allowed, "studio"},
        {game_with(R"(,"rating":null)"), Fault::null_not_allowed, "rating"},
        {game_with(R"(,"demo":null)"), Fault::null_not_allowed, "demo"},
        {game_with("", "null"), Fault::null_not_allowed, "platforms"},
        {game_with("", "[null]"), Fault::null_not_allowed, "platforms"},
        {game_with(R"(,"demo":0)"), Fault::wrong_type, "demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_outcome(read<Game>(c.text), c);
    }
    const auto game = read<Game>(game_with(R"(,"cover_url":"c","featured_rank":-3)"));
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->cover_url, "c");
    EXPECT_EQ(game->featured_rank, -3);
    // An absent optional member keeps its default of none.
    EXPECT_EQ(game->download, std::nullopt);
}

TEST(StrictReader, NestedRecordsAndLists) {
    // Faults inside the nested download name the innermost key ("size", "mirrors"). Keys inside
    // the unknown "extra" member are skipped and never count as duplicates of the game's own keys.
    const Case cases[] = {
        {game_with(R"(,"download":{"url":"u","size":2})"), {}},
        {game_with(R"(,"download":{"url":"u"})"), Fault::missing_member, "size"},
        {game_with(R"(,"download":{"url":"u","size":2,"mirrors":["a",1]})"), Fault::wrong_type,
         "mirrors"},
        {game_with(R"(,"download":[])"), Fault::wrong_type, "download"},
        {game_with("", R"(["windows","android"])"), {}},
        {game_with("", R"(["linux"])"), Fault::unknown_text, "platforms"},
        {game_with("", R"(["Windows"])"), Fault::unknown_text, "platforms"},
        {game_with("", R"("windows")"), Fault::wrong_type, "platforms"},
        {game_with(R"(,"slug":"t")"), Fault::duplicate_member, "slug"},
        {game_with(R"(,"extra":{"slug":1,"id":[]})"), {}},
        {R"({"id":"0123456789abcdef0123456789abcdef"})", Fault::missing_member, "slug"},
        {game_with(R"(,"id":"0123456789abcdef0123456789abcdef")"), Fault::duplicate_member, "id"},
        {R"({"id":"0123-4567","slug":"s","price_mga":1,"platforms":[]})", Fault::bad_uuid, "id"},
        {game_with(R"(,"platforms":[])"), Fault::duplicate_member, "platforms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_outcome(read<Game>(c.text), c);
    }
    const auto game = read<Game>(game_with(R"(,"download":{"url":"u","size":2,"mirrors":["m"]})"));
    ASSERT_TRUE(game.has_value() && game->download.has_value());
    EXPECT_EQ(game->download->mirrors, std::vector<std::string>{"m"});
}

TEST(StrictReader, ArrayFailsWholeWhenOneElementFails) {
    const std::string good = game_with("");
    // read_array reads a JSON array of records and succeeds on an empty array too.
    const auto all = read_array<Game>("[" + good + "," + good + "]");
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 2u);
    EXPECT_TRUE(read_array<Game>("[]").has_value());

    // One bad element fails the whole array with that element's fault and member; a null element
    // names no member, and a single object in place of an array is wrong_type.
    const Case cases[] = {
        {"[" + good + "," + game_with(R"(,"demo":"yes")") + "," + good + "]", Fault::wrong_type,
         "demo"},
        {"[" + good + "," + game_with(R"(,"rating_count":1.5)") + "]", Fault::fraction_or_exponent,
         "rating_count"},
        {"[" + good + ",null]", Fault::null_not_allowed},
        {good, Fault::wrong_type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_outcome(read_array<Game>(c.text), c);
    }
}

TEST(StrictReader, NestingDepthIsBounded) {
    const auto nested = [](std::size_t depth) {
        // The record's own object is one level, so depth - 1 brackets give a total nesting of
        // depth; e.g. depth 3 gives {"code":"x","n":[[]]}. The depth is counted even inside a
        // member the record would skip.
        return R"({"code":"x","n":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
               "}";
    };
    EXPECT_TRUE(read<ApiError>(nested(max_depth)).has_value());
    const auto deep = read<ApiError>(nested(max_depth + 1));
    ASSERT_FALSE(deep.has_value());
    EXPECT_EQ(deep.error().fault, Fault::too_deep);
}

TEST(StrictReader, AnyValueMembersKeepTheirValue) {
    const auto event = read<LiveEvent>(R"({"notification":{"b":[1,-2,2.5,"t",null],"a":{}}})");
    ASSERT_TRUE(event.has_value() && event->notification.has_value());
    // nlohmann::json equality does not depend on the key order of the source text, so "b" before
    // "a" still matches.
    EXPECT_EQ(*event->notification, nlohmann::json::parse(R"({"a":{},"b":[1,-2,2.5,"t",null]})"));
    // null and an absent member both give none, while a scalar such as 7 is kept as that value.
    EXPECT_EQ(read<LiveEvent>(R"({"notification":null})")->notification, std::nullopt);
    EXPECT_EQ(read<LiveEvent>(R"({"other":1})")->notification, std::nullopt);
    EXPECT_EQ(read<LiveEvent>(R"({"notification":7})")->notification, nlohmann::json(7));
    const Case cases[] = {
        {R"({"notification":1,"notification":2})", Fault::duplicate_member, "notification"},
        {R"("text")", Fault::wrong_type},
        {"null", Fault::null_not_allowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_outcome(read<LiveEvent>(c.text), c);
    }
}

TEST(StrictReader, WholeTextAsOneScalar) {
    // read works for non-record types; surrounding whitespace is allowed here as for records.
    EXPECT_EQ(read<std::uint64_t>(" 42\r\n"), 42u);
    EXPECT_EQ(read<bool>("\tfalse "), false);
    EXPECT_EQ(read<std::string>(R"("a\"b")"), "a\"b");
    const Case failures[] = {
        {"-1", Fault::out_of_range},
        {"1.0", Fault::fraction_or_exponent},
        {"42 x", Fault::syntax},
        {"\"42\"", Fault::wrong_type},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.text);
        expect_outcome(read<std::uint64_t>(c.text), c);
    }
}

}  // namespace
}  // namespace zumi::json::test
