#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zumi {

// The contents of "download-limit.json": exactly one JSON unsigned integer that fits 64 bits,
// with optional blanks (space, tab, LF, CR) around it. Anything else gives 0 (no limit).
std::uint64_t read_download_limit(std::string_view text);

// Exactly the literal true or false with optional blanks around it; anything else gives none.
std::optional<bool> read_json_bool(std::string_view text);

}  // namespace zumi
