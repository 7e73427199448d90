#pragma once
// The display form of a path: its bytes as UTF-8 text, each ill-formed sequence replaced by
// U+FFFD. Only for what people and other formats see (the page, registry data, shortcuts);
// file operations always use the path's exact bytes.

#include <filesystem>
#include <string>

namespace zumi::platform {

std::string display_form(const std::filesystem::path& path);

// The display form as UTF-16 code units, as registry data and shortcuts hold text.
std::u16string display_form_utf16(const std::filesystem::path& path);

}  // namespace zumi::platform
