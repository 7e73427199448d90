/*
 * Checks that OS error texts pair the system's message with the numeric code, and that ill-formed
 * path bytes are shown as replacement characters.
 */
#include "platform/os_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/display_path.hpp"

namespace zumi::platform {
namespace {

// A raw errno and a std::error_code give the same form.
TEST(OsErrorText, SystemMessageThenTheCode) {
    EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(os_error_text(std::make_error_code(std::errc::permission_denied)),
              "Permission denied (os error 13)");
    EXPECT_EQ(os_error_text(std::make_error_code(std::errc::text_file_busy)),
              "Text file busy (os error 26)");
}

TEST(DisplayForm, IllFormedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(display_form("/home/zoé/Zumi Store"), "/home/zoé/Zumi Store");
    // The lone byte E9 is not UTF-8 and becomes EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_EQ(display_form("/home/zo\xE9/x"), "/home/zo\xEF\xBF\xBD/x");
    EXPECT_EQ(display_form_utf16("/a\xFF"), u"/a\uFFFD");
}

}  // namespace
}  // namespace zumi::platform
