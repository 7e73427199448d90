#pragma once
// 128-bit identifiers as the store's API sends them and as the page receives them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zumi::json {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};
    friend bool operator==(const Uuid&, const Uuid&) = default;
};

// Accepts 32 hexadecimal digits; the 36-character 8-4-4-4-12 form with hyphens; that form in
// braces; that form after the prefix "urn:uuid:" (prefix in any letter case). Digits in
// either case. Anything else gives none.
std::optional<Uuid> parse_uuid(std::string_view text) noexcept;

// 36 lower-case characters, 8-4-4-4-12 with hyphens.
std::string to_string(const Uuid& uuid);

}  // namespace zumi::json
