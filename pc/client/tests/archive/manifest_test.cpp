/*
 * Checks manifest_to_json and read_manifest, which write and read the .zumi.json marker holding a
 * version and a launch path. Writing is compact with the version first. Reading needs exactly one
 * string for each key but accepts any order and extra fields. It finds the marker only inside a
 * real folder, not through a folder link or in a plain file.
 */
#include "client/src/archive/manifest.hpp"

#include <gtest/gtest.h>

#include "common/files/tests/hostile_files.hpp"
#include "common/files/tests/scratch_folder.hpp"

namespace zumi {
namespace {

using zumi::testing::ScratchFolder;
using zumi::testing::write_file;

TEST(Manifest, WrittenCompactWithVersionFirst) {
    EXPECT_EQ(manifest_to_json({.version = "1.0", .launch = "bin\\game.exe"}),
              R"({"version":"1.0","launch":"bin\\game.exe"})");
    // Non-ASCII text is written as is, while the quote and the newline are escaped.
    EXPECT_EQ(manifest_to_json({.version = "é\"", .launch = "a\nb"}),
              "{\"version\":\"é\\\"\",\"launch\":\"a\\nb\"}");
}

TEST(Manifest, ReadsWhatItWrites) {
    ScratchFolder folder;
    const Manifest written{.version = "2.1", .launch = "bin\\jeu.exe"};
    write_file(folder / ".zumi.json", manifest_to_json(written));
    const auto read = read_manifest(folder.path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, "2.1");
    EXPECT_EQ(read->launch, "bin\\jeu.exe");
}

TEST(Manifest, MarkerTexts) {
    struct Case {
        const char* text;
        bool readable;
    };
    // Key order, whitespace and unknown fields of any shape do not matter. A missing or non-string
    // value, a repeated key, a non-object, trailing text, a cut object and an empty file are all
    // unreadable.
    const Case cases[] = {
        {"{\n  \"launch\" : \"x\",\n  \"version\" : \"1\"\n}\n", true},
        {R"({"version":"1","launch":"x","extra":[1,{"a":null}]})", true},
        {R"({"version":"1"})", false},
        {R"({"version":1,"launch":"x"})", false},
        {R"({"version":"1","launch":"x","version":"2"})", false},
        {R"({"version":"1","launch":null})", false},
        {R"("text")", false},
        {R"(null)", false},
        {R"({"version":"1","launch":"x"} x)", false},
        {R"({"version":"1","launch":"x")", false},
        {"", false},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        write_file(folder / ".zumi.json", c.text);
        EXPECT_EQ(read_manifest(folder.path()).has_value(), c.readable) << c.text;
    }
}

TEST(Manifest, OnlyARealFolderHoldsAMarker) {
    ScratchFolder scratch;
    const auto game = scratch / "game";
    std::filesystem::create_directory(game);
    write_file(game / ".zumi.json", R"({"version":"1","launch":"x"})");
    std::filesystem::create_directory_symlink(game, scratch / "link");
    write_file(scratch / "file", "x");

    EXPECT_TRUE(read_manifest(game));
    EXPECT_FALSE(read_manifest(scratch / "link"));
    EXPECT_FALSE(read_manifest(scratch / "file"));
    EXPECT_FALSE(read_manifest(scratch / "missing"));
    // The scratch folder itself is a real folder but holds no marker.
    EXPECT_FALSE(read_manifest(scratch.path()));
}

TEST(Manifest, AMarkerThatIsNoSmallFileIsNoMarker) {
    ScratchFolder scratch;
    const auto game = scratch / "game";
    // For each hostile kind of marker, the read must end within the patience limit and give no
    // manifest. The outer optional says the read ended; the inner value is the read's result.
    for (testing::Hostile kind : testing::kHostileKinds) {
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(game / ".zumi.json", kind));
        auto manifest = testing::within_patience([game] { return read_manifest(game); });
        ASSERT_TRUE(manifest) << "the read did not end";
        EXPECT_FALSE(*manifest);
    }
    // A marker reached through a link is read.
    std::filesystem::remove_all(game / ".zumi.json");
    write_file(scratch / "marker.json", R"({"version":"1","launch":"x"})");
    std::filesystem::create_symlink(scratch / "marker.json", game / ".zumi.json");
    EXPECT_TRUE(read_manifest(game));
}

}  // namespace
}  // namespace zumi
