/*
 * Turns UUID text in four accepted layouts into 16 bytes, and 16 bytes back into the lower-case
 * hyphenated form. `parse_uuid` picks the layout by length alone. A 32-character text is read as
 * bare digits. Any other text is cut down by `hyphenated_core` to a 36-character core, where
 * hyphens must sit at offsets 8, 13, 18 and 23. Each hex digit then fills half a byte, high half
 * first.
 */
#include "common/json/uuid.hpp"

#include <algorithm>
#include <cctype>

namespace zumi::json {
namespace {

constexpr std::string_view hex_digits = "0123456789abcdef";

// -1 marks a character that is not a hex digit; the caller rejects the whole text on it.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool iequals(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool is_hyphen_position(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// The 36-character hyphenated form without braces or prefix.
std::string_view hyphenated_core(std::string_view text) {
    constexpr std::string_view urn = "urn:uuid:";
    // A 38-character text counts as braced only when both ends are braces; otherwise it falls
    // through to the length check below and gives an empty view.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        return text.substr(1, 36);
    }
    // 45 is the 9-character prefix plus the 36-character core; only the prefix is compared without
    // regard to case.
    if (text.size() == 45 && iequals(text.substr(0, urn.size()), urn)) {
        return text.substr(urn.size());
    }
    // An empty view means no accepted layout; `parse_uuid` treats an empty core as failure.
    return text.size() == 36 ? text : std::string_view{};
}

}  // namespace

std::optional<Uuid> parse_uuid(std::string_view text) noexcept {
    const bool plain = text.size() == 32;
    const std::string_view core = plain ? text : hyphenated_core(text);
    if (core.empty()) return std::nullopt;

    Uuid uuid;
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < core.size(); ++i) {
        // In the 32-digit form no offset is a hyphen position, so a hyphen there fails `hex_value`
        // instead.
        if (!plain && is_hyphen_position(i)) {
            if (core[i] != '-') return std::nullopt;
            continue;
        }
        const int value = hex_value(core[i]);
        if (value < 0) return std::nullopt;
        auto& byte = uuid.bytes[nibble / 2];
        // An even nibble index writes the high half and clears the low half; an odd one ORs in the
        // low half. Example: for "a7", nibble 0 gives 0xA0 and nibble 1 gives 0xA7. Both layouts
        // yield exactly 32 digits, so `nibble / 2` stays below 16.
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
        ++nibble;
    }
    return uuid;
}

std::string to_string(const Uuid& uuid) {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < uuid.bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give digit groups of 8, 4, 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex_digits[uuid.bytes[i] >> 4];
        text += hex_digits[uuid.bytes[i] & 0xF];
    }
    return text;
}

}  // namespace zumi::json
