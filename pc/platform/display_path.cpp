/*
 * Converts the path's native bytes to text for display only; the path itself stays unchanged for
 * file operations.
 */
#include "platform/display_path.hpp"

#include "common/files/utf8.hpp"

namespace zumi::platform {

std::string display_form(const std::filesystem::path& path) {
    return to_valid_utf8(path.native());
}

std::u16string display_form_utf16(const std::filesystem::path& path) {
    return to_utf16(path.native());
}

}  // namespace zumi::platform
