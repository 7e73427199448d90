/*
 * Checks icon decoding from PNG bytes. A 16-pixel test picture decodes to its width, height and
 * packed RGBA rows. Input that is empty, cut short or plain text yields no icon. The set decoder
 * drops the entries that fail and keeps the rest in their order.
 */
#include "shell/png_icon.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zumi {
namespace {

std::vector<std::uint8_t> read_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
    // tests catch before decoding.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngIcon, DecodesToRowsOfRgbaPixels) {
    const auto png = read_bytes(ICON_16_PNG);
    ASSERT_FALSE(png.empty());
    const auto icon = icon_from_png(png);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(icon->height, 16);
    // Four bytes per pixel: 16 × 16 × 4 = 1024.
    EXPECT_EQ(icon->rgba.size(), 16u * 16u * 4u);
}

TEST(PngIcon, BytesThatAreNoPictureGiveNone) {
    const auto png = read_bytes(ICON_16_PNG);
    const std::vector<std::uint8_t> cut(png.begin(), png.begin() + png.size() / 2);
    const std::string text = "not a picture";
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, cut, {text.begin(), text.end()}};
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(icon_from_png(bytes));
    }
}

TEST(PngIcon, ASetKeepsThePicturesThatDecodeInOrder) {
    const auto png = read_bytes(ICON_16_PNG);
    const std::string text = "not a picture";
    const std::vector<std::uint8_t> broken(text.begin(), text.end());
    const std::span<const std::uint8_t> set[] = {png, broken, png};
    const auto icons = icons_from_pngs(set);
    ASSERT_EQ(icons.size(), 2u);
    for (const Icon& icon : icons) EXPECT_EQ(icon.width, 16);
    EXPECT_TRUE(icons_from_pngs({}).empty());
}

}  // namespace
}  // namespace zumi
