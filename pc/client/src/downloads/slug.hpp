#pragma once
// The slug rule: a game's identifier as the page passes it, which also names its folder inside
// an installation folder. Non-empty; only "-", "0"-"9" and "a"-"z".

#include <expected>
#include <string>
#include <string_view>

namespace zumi {

inline constexpr std::string_view kInvalidSlug = "invalid_slug";

bool is_valid_slug(std::string_view slug);

// Success, or "invalid_slug".
std::expected<void, std::string> validate_slug(std::string_view slug);

}  // namespace zumi
