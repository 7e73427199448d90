#pragma once
// The slug rule: a game's identifier as the page passes it, which also names its folder inside
// an installation folder. Non-empty; only "-", "0"-"9" and "a"-"z".

#include <expected>
#include <string>
#include <string_view>

#include "client/src/error.hpp"

namespace zumi {


bool is_valid_slug(std::string_view slug);

// Success, or "invalid_slug".
[[nodiscard]] std::expected<void, ErrorCode> validate_slug(std::string_view slug);

}  // namespace zumi
