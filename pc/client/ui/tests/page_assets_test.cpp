// The compiled page table holds every file of the page's build output, each decoding to the
// file byte for byte, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "client/ui/page_assets.hpp"

namespace {

namespace fs = std::filesystem;

// Reads every regular file under the build output folder as raw bytes. Each file is keyed by its
// path relative to that folder, with forward slashes and a leading slash, which is the form the
// table's entry paths take.
std::map<std::string, std::string> read_dist() {
    std::map<std::string, std::string> files;
    const fs::path root = ZUMI_PAGE_DIST;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files["/" + entry.path().lexically_relative(root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(ClientPageAssets, HoldsEveryBuiltFileByteForByte) {
    const auto files = read_dist();
    const auto table = zumi::client_page_assets();
    // Equal counts, plus every table entry finding its file and decoding to the same bytes, is
    // what the test takes as holding every file and nothing else.
    ASSERT_EQ(table.entries().size(), files.size());
    for (const auto& entry : table.entries()) {
        const auto file = files.find(std::string(entry.path));
        ASSERT_NE(file, files.end()) << entry.path;
        const auto decoded = zumi::decode_asset(entry);
        ASSERT_TRUE(decoded.has_value()) << entry.path << ": " << decoded.error();
        EXPECT_EQ(*decoded, file->second) << entry.path;
    }
}

TEST(ClientPageAssets, IsTheDocumentItsModulesStyleSheetAndPictures) {
    const auto table = zumi::client_page_assets();
    const auto count = [&](auto&& pred) {
        return std::ranges::count_if(table.entries(), [&](const auto& e) { return pred(e.path); });
    };
    EXPECT_NE(table.find("/index.html"), nullptr);
    // The expected table is 64 placeholder pictures, one style sheet, one or two script modules
    // and the document. The total below leaves room for nothing else.
    EXPECT_EQ(count([](std::string_view p) { return p.starts_with("/placeholders/") && p.ends_with(".webp"); }), 64);
    EXPECT_EQ(count([](std::string_view p) { return p.starts_with("/assets/") && p.ends_with(".css"); }), 1);
    const auto modules = count([](std::string_view p) { return p.starts_with("/assets/") && p.ends_with(".js"); });
    EXPECT_GE(modules, 1);
    EXPECT_LE(modules, 2);  // the page and, once used, its opener module
    EXPECT_EQ(table.entries().size(), static_cast<std::size_t>(1 + 1 + modules + 64));
    // The root path resolves to the document.
    ASSERT_NE(table.resolve("/"), nullptr);
    EXPECT_EQ(table.resolve("/")->path, "/index.html");
}

}  // namespace
