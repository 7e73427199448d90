#pragma once
// UTF-8 checks and the conversions between UTF-8 and UTF-16 that file formats of the other
// system need (registry data, shell links).

#include <optional>
#include <string>
#include <string_view>

namespace zumi {

// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// `bytes` as well-formed UTF-8: each maximal ill-formed subsequence becomes U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// The UTF-16 code units of well-formed UTF-8 text; ill-formed input is first made valid as by
// to_valid_utf8.
std::u16string to_utf16(std::string_view text);

// UTF-16 text as UTF-8; none when it holds an unpaired surrogate.
std::optional<std::string> from_utf16(std::u16string_view text);

}  // namespace zumi
