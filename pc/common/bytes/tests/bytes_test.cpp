/*
 * Checks hex encoding, that a digest fed in pieces matches the digest expected for their
 * concatenation, and that random draws fill their buffers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/bytes/hex.hpp"
#include "common/bytes/random_bytes.hpp"
#include "common/bytes/sha256.hpp"

namespace zumi {
namespace {

TEST(Hex, TwoLowerCaseDigitsPerByte) {
    const std::vector<unsigned char> bytes{0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(to_hex(bytes), "000fa5ff");
    // An empty span gives an empty string.
    EXPECT_EQ(to_hex({}), "");
}

TEST(StreamingSha256, PiecesHashAsTheWhole) {
    auto digest = StreamingSha256::create();
    ASSERT_TRUE(digest);
    ASSERT_TRUE(digest->update("a"));
    // An empty piece must leave the digest unchanged.
    ASSERT_TRUE(digest->update(""));
    ASSERT_TRUE(digest->update("bc"));
    EXPECT_EQ(digest->finish(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(RandomBytes, FillsTheWholeBuffer) {
    // 64 bytes that are all zero, or two equal draws, would mean the buffer was not filled.
    std::set<std::vector<unsigned char>> draws;
    for (int i = 0; i < 2; ++i) {
        auto bytes = random_bytes(64);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(bytes->size(), 64u);
        EXPECT_NE(*bytes, std::vector<unsigned char>(64, 0));
        draws.insert(*bytes);
    }
    // Two equal draws would collapse into one set element.
    EXPECT_EQ(draws.size(), 2u);
    // A zero count still succeeds.
    EXPECT_TRUE(random_bytes(0));
}

}  // namespace
}  // namespace zumi
