/*
 * Checks the embedded asset table from shell_fixture_assets against the fixture folder
 * FIXTURE_DIST. Every regular file must be found under its '/'-rooted relative path and must
 * decode to the same bytes. Request paths must resolve through fallbacks to an existing entry,
 * damaged entries must fail to decode, and paths must map to media types. Each test builds its own
 * table, and only the empty AssetTable is expected to resolve nothing.
 */
#include "shell/asset_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zumi {
AssetTable shell_fixture_assets();

namespace {

// Reads the whole file in binary mode, so the comparison with decode_asset is byte for byte.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetTable, EveryFileOfTheFolderDecodesByteForByte) {
    const AssetTable table = shell_fixture_assets();
    std::size_t files = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(FIXTURE_DIST)) {
        if (!file.is_regular_file()) continue;
        ++files;
        // Table keys are the path relative to the folder, with forward slashes and a leading '/',
        // e.g. FIXTURE_DIST/assets/app.js becomes /assets/app.js.
        const std::string path =
            "/" + std::filesystem::relative(file.path(), FIXTURE_DIST).generic_string();
        const AssetEntry* entry = table.find(path);
        ASSERT_NE(entry, nullptr) << path;
        EXPECT_EQ(decode_asset(*entry), read_file(file.path())) << path;
    }
    // Together with the loop, the count shows the table holds exactly as many entries as the
    // folder has regular files.
    EXPECT_EQ(table.entries().size(), files);
}

TEST(AssetTable, FallbacksEndAtTheStartPage) {
    const AssetTable table = shell_fixture_assets();
    // An existing path maps to itself. An empty or root path maps to /index.html, and a bare name
    // to name.html. A folder, with or without its trailing slash, maps to its index.html. Anything
    // unknown, even a missing picture, falls back to the start page.
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "/index.html"},
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/sub", "/sub.html"},
        {"/docs", "/docs/index.html"},
        {"/docs/", "/docs/index.html"},
        {"/nowhere/at/all", "/index.html"},
        {"/placeholders/missing.webp", "/index.html"},
        {"/assets/app.js", "/assets/app.js"},
    };
    for (const auto& [request, served] : cases) {
        const AssetEntry* entry = table.resolve(request);
        ASSERT_NE(entry, nullptr) << request;
        EXPECT_EQ(entry->path, served) << request;
    }
    // An empty table has no start page, so resolve returns null rather than a fallback.
    EXPECT_EQ(AssetTable().resolve("/"), nullptr);
}

TEST(AssetTable, DamagedStreamsAreRefused) {
    const AssetEntry* page = shell_fixture_assets().find("/index.html");
    ASSERT_NE(page, nullptr);
    // Each damaged copy changes one thing, either a declared size one smaller or a stream cut to
    // its first half, and decode_asset must give a falsy result for both.
    AssetEntry wrong_size = *page;
    wrong_size.size -= 1;
    EXPECT_FALSE(decode_asset(wrong_size));
    AssetEntry cut = *page;
    cut.stream = cut.stream.substr(0, cut.stream.size() / 2);
    EXPECT_FALSE(decode_asset(cut));
}

TEST(AssetTable, MediaTypes) {
    // Only the last segment's extension counts, so /a.b/file, with a dot only in a folder name,
    // gets the octet-stream type like a path with no extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/assets/index-MOZEwfUJ.js", "text/javascript; charset=utf-8"},
        {"/assets/index-Dzcdrb5H.css", "text/css; charset=utf-8"},
        {"/placeholders/covers/ala-maizina.webp", "image/webp"},
        {"/art.webp", "image/webp"},
        {"/a.b/file", "application/octet-stream"},
        {"/noext", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(media_type_for(path), type) << path;
}

}  // namespace
}  // namespace zumi
