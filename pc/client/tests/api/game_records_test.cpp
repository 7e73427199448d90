/*
 * Tests read_game_list and write_game_list together. A body is read into game records and written
 * back, and the output text is compared with the expected text. Records are built as ordered
 * member lists. kRequired holds the six required members and kWritten the full output for them.
 * `with` replaces or appends one member, `object` joins members into JSON text, and `minimal`
 * gives a required-only record with one member changed. relist turns a read failure into the word
 * "failed", which no expected JSON output can equal.
 */
#include "client/src/api/game_records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zumi {
namespace {

// The id in the lower-case dashed form the writer produces.
const std::string kId = "3f2a9c1e-7b4d-4e8a-9c61-0d5e2b7a4f10";

using Members = std::vector<std::pair<std::string, std::string>>;

// The six members the server must send.
const Members kRequired = {
    {"id", '"' + kId + '"'},       {"slug", R"("lemur-quest")"},
    {"title", R"("Lemur Quest")"}, {"short_description", R"("Court.")"},
    {"price_mga", "15000"},        {"platforms", R"(["windows"])"},
};

// What the page receives for `kRequired` alone: every member, defaults filled in.
const Members kWritten = {
    {"id", '"' + kId + '"'},
    {"slug", R"("lemur-quest")"},
    {"title", R"("Lemur Quest")"},
    {"short_description", R"("Court.")"},
    {"price_mga", "15000"},
    {"cover_url", "null"},
    {"platforms", R"(["windows"])"},
    {"studio", R"("")"},
    {"description", R"("")"},
    {"genres", "[]"},
    {"icon_url", "null"},
    {"screenshots", "[]"},
    {"version", R"("")"},
    {"download", "null"},
    {"studio_slug", R"("")"},
    {"tags", "[]"},
    {"old_price_mga", "null"},
    {"made_in_mg", "false"},
    {"rating", "0.0"},
    {"rating_count", "0"},
    {"features", "[]"},
    {"languages", "[]"},
    {"age_rating", R"("")"},
    {"release_date", "null"},
    {"updated", R"("")"},
    {"size", "0"},
    {"requirements", "null"},
    {"android", "null"},
    {"popularity", "0"},
    {"featured_rank", "null"},
    {"demo", "false"},
    {"sale_ends_at", "null"},
};

// `members` with `key` set to `value` (replaced in place, else added at the end).
Members with(Members members, const std::string& key, const std::string& value) {
    // Looks up the key by the pair's `first`, so an existing member keeps its position when its
    // value is replaced.
    auto at = std::ranges::find(members, key, &Members::value_type::first);
    if (at == members.end()) {
        members.emplace_back(key, value);
    } else {
        at->second = value;
    }
    return members;
}

// Values are copied as raw JSON text in the given order, with no spaces. `text` starts as the
// single "{", so a size above 1 means a member is already written and needs a comma before the
// next.
std::string object(const Members& members) {
    std::string text = "{";
    for (const auto& [key, value] : members) {
        if (text.size() > 1) text += ',';
        text += '"' + key + "\":" + value;
    }
    return text + "}";
}

// The defaults replace "slug" with its own value, so minimal() gives exactly kRequired.
std::string minimal(const std::string& key = "slug",
                    const std::string& value = R"("lemur-quest")") {
    return object(with(kRequired, key, value));
}

// Reads the body and writes the parsed list back, or returns "failed" when the read fails.
std::string relist(const std::string& body) {
    auto games = read_game_list(body);
    return games ? write_game_list(*games) : "failed";
}

// Every member is set away from its default, in the writer's member order. The values include the
// largest accepted size (int64 max), the smallest popularity (int32 min), escaped quotes and
// newlines, and non-ASCII text. The output must match byte for byte, which pins both member order
// and number formatting.
TEST(GameRecords, FullRecordWrittenBackUnchanged) {
    const std::string spec = R"({"os":"Windows 10","cpu":"2 cœurs","ram":"4 Go","gpu":"DX11",)"
                             R"("storage":"2 Go"})";
    const std::string full =
        R"([{"id":")" + kId +
        R"(","slug":"lemur-quest","title":"Lemur \"Quest\"","short_description":"Saute\n!",)"
        R"("price_mga":15000,"cover_url":"https://x.mg/c.webp","platforms":["windows","android"],)"
        R"("studio":"Studio Ala","description":"Long texte é€","genres":["Aventure","Action"],)"
        R"("icon_url":"https://x.mg/i.webp","screenshots":["https://x.mg/1.webp"],)"
        R"("version":"1.2.0","download":{"url":"https://cdn.mg/g.zip","size":1200,)"
        R"("sha256":"ab12","installed_size":4096,"launch":"bin/game.exe",)"
        R"("mirrors":["https://m1.mg/g.zip","https://m2.mg/g.zip"]},"studio_slug":"ala",)"
        R"("tags":["lémurien"],"old_price_mga":20000,"made_in_mg":true,"rating":4.7,)"
        R"("rating_count":-3,"features":["Solo"],"languages":["Français","Malagasy"],)"
        R"("age_rating":"PEGI 7","release_date":"2026-09-12","updated":"2026-10-01T08:00:00Z",)"
        R"("size":9223372036854775807,"requirements":{"minimum":)" +
        spec + R"(,"recommended":)" + spec +
        R"(},"android":{"version":"Android 9","ram":"3 Go","size_mb":-1},"popularity":-2147483648,)"
        R"("featured_rank":2147483647,"demo":true,"sale_ends_at":"2026-12-31T23:59:59+03:00"}])";
    EXPECT_EQ(relist(full), full);
}

// Blanks around and inside the list are dropped. Unknown members are skipped, including a nested
// object and a key "Slug" that differs only in case. Each record is written with every member of
// kWritten.
TEST(GameRecords, AcceptedBodies) {
    const std::string one = minimal();
    const std::string written = object(kWritten);
    // "Slug" does not match "slug", so it is skipped as unknown rather than treated as a
    // duplicate.
    const std::string skipped =
        object(with(with(kRequired, "extra", R"({"a":[1,{"b":null}]})"), "Slug", "5"));
    const struct {
        std::string body, written;
    } cases[] = {
        {"[]", "[]"},
        {" \t\r\n[] \n", "[]"},
        {"[" + one + "]", "[" + written + "]"},
        {" [ " + one + " , " + one + " ] ", "[" + written + "," + written + "]"},
        {"[" + skipped + "]", "[" + written + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(relist(c.body), c.written);
    }
}

// Each case sends one member beside the required ones: key, value sent, value written back.
TEST(GameRecords, MembersReadAndWritten) {
    const struct {
        std::string key, sent, written;
    } cases[] = {
        {"rating", "4", "4.0"},
        {"rating", "4.7", "4.7"},
        {"rating", "4.25e0", "4.25"},
        {"rating", "1e39", "null"},
        {"rating", "-1e39", "null"},
        {"platforms", "[]", "[]"},
        {"platforms", R"(["android","windows","android"])", R"(["android","windows","android"])"},
        {"cover_url", "null", "null"},
        {"download", "null", "null"},
        {"old_price_mga", "null", "null"},
        {"old_price_mga", "0", "0"},
        {"featured_rank", "-1", "-1"},
        {"release_date", R"("pas une date")", R"("pas une date")"},
        {"title", R"("\u00e9\u0001\/\t")", "\"\xC3\xA9\\u0001/\\t\""},
        {"download", R"({"url":"u","size":1,"sha256":"","installed_size":0,"launch":"g"})",
         R"({"url":"u","size":1,"sha256":"","installed_size":0,"launch":"g","mirrors":[]})"},
        {"download",
         R"({"mirrors":["b"],"launch":"g","installed_size":0,"sha256":"","size":1,"url":"u"})",
         R"({"url":"u","size":1,"sha256":"","installed_size":0,"launch":"g","mirrors":["b"]})"},
        {"android", R"({"size_mb":120,"x":[],"ram":"2 Go","version":"8"})",
         R"({"version":"8","ram":"2 Go","size_mb":120})"},
    };
    // The expected output is kWritten with only this case's member changed to its written value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + ":" + c.sent);
        EXPECT_EQ(relist("[" + minimal(c.key, c.sent) + "]"),
                  "[" + object(with(kWritten, c.key, c.written)) + "]");
    }
}

// Undashed, upper-case, braced and "URN:UUID:"-prefixed ids are all accepted. Each is written back
// in lower-case dashed form.
TEST(GameRecords, IdInEveryTextForm) {
    const std::string lower = R"("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9")";
    for (const std::string id :
         {R"("0a1b2c3d4e5f60718293a4b5c6d7e8f9")", R"("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9")",
          R"("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}")",
          R"("URN:UUID:0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9")"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(relist("[" + minimal("id", id) + "]"),
                  "[" + object(with(kWritten, "id", lower)) + "]");
    }
}

// Only failure is checked; which error is returned does not matter.
TEST(GameRecords, RefusedBodies) {
    const std::string good = minimal();
    const std::string spec = R"({"os":"o","cpu":"c","ram":"r","gpu":"g","storage":"s"})";
    // Builds a list holding one record that lacks `key` among the required members.
    const auto without = [](const std::string& key) {
        Members members = kRequired;
        std::erase_if(members, [&](const auto& member) { return member.first == key; });
        return "[" + object(members) + "]";
    };
    // Builds a list holding one required-only record with `key` set to `value`.
    const auto one = [](const std::string& key, const std::string& value) {
        return "[" + minimal(key, value) + "]";
    };
    // A form feed after the list is refused because JSON whitespace is only space, tab, CR and LF.
    // Integer members refuse fractions and exponents, and each has its own range: size is int64,
    // while rating_count and popularity are int32. The last case slips a second "slug" in through
    // the raw value text of an extra member "x".
    const std::string bodies[] = {
        // The body around the list.
        "",
        " ",
        "null",
        "{}",
        R"("[]")",
        "\xEF\xBB\xBF[]",
        "[] x",
        "[][]",
        "[" + good + ",]",
        "[" + good,
        "[" + good + "] [",
        "[" + good + "]\f",
        "[null]",
        "[[]]",
        "[1]",
        // A required member missing.
        without("id"),
        without("slug"),
        without("title"),
        without("short_description"),
        without("price_mga"),
        without("platforms"),
        // A good record beside a bad one.
        "[" + good + "," + minimal("platforms", R"(["linux"])") + "]",
        // Bad values.
        one("platforms", R"(["Windows"])"),
        one("platforms", "[null]"),
        one("platforms", "null"),
        one("platforms", R"("windows")"),
        one("price_mga", "100.0"),
        one("size", "1e3"),
        one("size", "9223372036854775808"),
        one("rating_count", "2147483648"),
        one("popularity", "-2147483649"),
        one("featured_rank", "1.5"),
        one("old_price_mga", R"("1")"),
        one("rating", "1e400"),
        one("rating", R"("4.5")"),
        one("description", "null"),
        one("rating", "null"),
        one("genres", "null"),
        one("genres", "[1]"),
        one("demo", "null"),
        one("demo", "0"),
        one("made_in_mg", R"("true")"),
        one("id", R"("")"),
        one("id", R"("not-a-uuid")"),
        one("id", R"("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f")"),
        one("id", R"("0a1b2c3d4e5f60718293a4b5c6d7e8f9a")"),
        one("id", "42"),
        one("download", R"({"url":"u","size":1,"sha256":"","launch":"g"})"),
        one("download", R"({"url":"u","size":1,"sha256":"","installed_size":0,"launch":"g",)"
                        R"("mirrors":null})"),
        one("requirements", R"({"minimum":)" + spec + "}"),
        one("requirements",
            R"({"minimum":{"os":"o","cpu":"c","ram":"r","storage":"s"},"recommended":)" + spec +
                "}"),
        one("android", R"({"version":"9","ram":"2 Go"})"),
        one("android", R"({"version":"9","ram":"2 Go","size_mb":1.5})"),
        // A member given twice, even with the same value.
        "[" + object(with(kRequired, "x", R"("lemur-quest","slug":"lemur-quest")")) + "]",
    };
    // Every body must fail, even the one whose only fault is a bad second record.
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(read_game_list(body).has_value());
    }
}

}  // namespace
}  // namespace zumi
