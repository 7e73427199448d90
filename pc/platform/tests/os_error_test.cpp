#include "platform/os_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <vector>

#include "platform/display_path.hpp"
#include "platform/random_bytes.hpp"

namespace zumi::platform {
namespace {

TEST(OsErrorText, SystemMessageThenTheCode) {
    EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(os_error_text(std::make_error_code(std::errc::permission_denied)),
              "Permission denied (os error 13)");
    EXPECT_EQ(os_error_text(std::make_error_code(std::errc::text_file_busy)),
              "Text file busy (os error 26)");
}

TEST(DisplayForm, IllFormedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(display_form("/home/zoé/Zumi Store"), "/home/zoé/Zumi Store");
    EXPECT_EQ(display_form("/home/zo\xE9/x"), "/home/zo\xEF\xBF\xBD/x");
    EXPECT_EQ(display_form_utf16("/a\xFF"), u"/a\uFFFD");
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
    EXPECT_EQ(draws.size(), 2u);
    EXPECT_TRUE(random_bytes(0));
}

}  // namespace
}  // namespace zumi::platform
