/*
 * Tests the asset packer through the shell's own decoder. Streams must round-trip and declare a
 * 22-bit window, and incompressible data must grow by at most 5 bytes. pack_folder is run on a
 * temporary tree that a fixture builds and removes. Generated source text is searched for the
 * exact escaped literals and table rows.
 */
#include "tools/asset_pack.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "shell/asset_table.hpp"

namespace zumi::tools {
namespace {

namespace fs = std::filesystem;

// The fixed seed makes the bytes the same on every run. Each char keeps the low 8 bits of a 32-bit
// draw.
std::string random_bytes(std::size_t n) {
    std::mt19937 gen(42);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(gen());
    return out;
}

// Decodes through decode_asset under a dummy path. A failure yields "<damaged>", so a mismatch
// shows a readable value.
std::string decoded(const std::string& stream, std::size_t size) {
    return decode_asset(AssetEntry{"/x", stream, size}).value_or("<damaged>");
}

// The window size sits in the first bits of a stream: 1 then 3 bits n give 17 + n.
int window_bits(const std::string& stream) {
    const auto first = static_cast<unsigned char>(stream.at(0));
    // A clear first bit means a 16-bit window.
    if ((first & 1) == 0) return 16;
    const int n = (first >> 1) & 7;
    // Reports -1 for n == 0, which takes the other encodings. A 22-bit window has n = 5, so the
    // first byte's low four bits are 1011.
    return n == 0 ? -1 : 17 + n;
}

// Covers empty, short, highly repetitive and random inputs. Even the empty stream must declare the
// 22-bit window.
TEST(AssetPack, StreamsRoundTripWithA22BitWindow) {
    const std::string cases[] = {
        "",
        "<!doctype html>",
        std::string(300000, 'a'),
        random_bytes(70000),
    };
    for (const auto& data : cases) {
        auto stream = brotli_compress(data);
        ASSERT_TRUE(stream);
        EXPECT_EQ(window_bits(*stream), 22) << data.size();
        EXPECT_EQ(decoded(*stream, data.size()), data) << data.size();
    }
}

TEST(AssetPack, IncompressibleFilesAreStoredWithAFewBytesMore) {
    const std::string data = random_bytes(31000);
    auto stream = brotli_compress(data);
    ASSERT_TRUE(stream);
    // 31000 random bytes may come out as at most 31005 bytes.
    EXPECT_LE(stream->size(), data.size() + 5);
}

class PackFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the writable array then holds the created
        // folder's path.
        char pattern[] = "/tmp/zumi-pack-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& relative, const std::string& content) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }
    fs::path root_;
};

// An empty file gets an entry, but an empty folder does not. The space in the name is kept, and
// byte order puts "/assets/..." before "/index.html".
TEST_F(PackFolder, EveryFileUnderItsSlashPathSortedByPath) {
    write("index.html", "<html>");
    write("assets/index-abc.js", "export {};");
    write("placeholders/covers/a b.webp", random_bytes(100));
    write("assets/empty.css", "");
    fs::create_directories(root_ / "empty-folder");

    auto files = pack_folder(root_);
    ASSERT_TRUE(files);
    std::vector<std::string> paths;
    for (const auto& f : *files) paths.push_back(f.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/assets/empty.css", "/assets/index-abc.js",
                                               "/index.html", "/placeholders/covers/a b.webp"}));
    // Entry 2 is /index.html, whose "<html>" is 6 bytes.
    EXPECT_EQ((*files)[2].size, 6u);
    EXPECT_EQ(decoded((*files)[1].stream, (*files)[1].size), "export {};");
}

// The fixture's folder exists, but "dist" under it does not.
TEST_F(PackFolder, AMissingFolderIsAnError) {
    EXPECT_FALSE(pack_folder(root_ / "dist"));
}

TEST(AssetPack, GeneratedLiteralsEscapeWhatCppWouldRead) {
    const std::vector<PackedFile> files{{"/q\"?.txt", std::string("\0\x7f\\\"?1", 6), 3}};
    const std::string source = generated_source(files, "some_assets");
    // Every byte outside printable ASCII, plus '\\', '"' and '?', becomes a three-digit octal
    // escape, and the trailing '1' stays literal. The size 3 is copied through as given.
    EXPECT_NE(source.find(R"("\000\177\134\042\0771")"), std::string::npos) << source;
    EXPECT_NE(source.find(R"({"/q\042\077.txt", {stream_0, sizeof stream_0 - 1}, 3u})"),
              std::string::npos)
        << source;
    EXPECT_NE(source.find("AssetTable some_assets()"), std::string::npos);
}

}  // namespace
}  // namespace zumi::tools
