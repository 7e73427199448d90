#pragma once
// Code page 437, the character set of ZIP entry names that are not flagged as UTF-8.

#include <string>
#include <string_view>

namespace zumi::zip {

// The UTF-8 text of `bytes` read as code page 437; bytes below 0x80 are ASCII.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace zumi::zip
