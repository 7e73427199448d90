#pragma once
// Whole JSON values of any shape: answers passed on as they came, request bodies built as maps.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zumi::json {

// Exactly one JSON value with the strict reader's rules (no byte-order mark, blanks only
// space, tab, LF and CR, nothing after the value, at most `max_depth` levels of nesting).
// Of a key given twice in one object, the last is kept.
std::optional<nlohmann::json> parse_value(std::string_view text) noexcept;

// Compact text, object members in ascending byte order of their keys. Invalid UTF-8 in a
// string becomes U+FFFD instead of failing.
std::string dump_compact(const nlohmann::json& value) noexcept;

}  // namespace zumi::json
