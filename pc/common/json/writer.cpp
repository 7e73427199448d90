/*
 * Writes JSON strings, floats and UUIDs as compact text appended to a caller's buffer.
 * `append_string` copies printable ASCII as is and escapes control characters, quotes and
 * backslashes through `append_escape`. It checks each byte of 0x80 or above with `utf8_sequence`:
 * valid sequences pass through, and each invalid stretch found is replaced by one U+FFFD.
 * `append_f32` and `append_f64` share `append_shortest`, which takes the shortest scientific
 * digits from `std::to_chars` and lays them out again in plain or exponent form.
 */
#include "common/json/writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zumi::json {
namespace {

// U+FFFD encoded as UTF-8.
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of `text` (at least 2 bytes long), or 0.
// On 0, `invalid` is how many bytes form the longest start of a valid sequence (at least 1).
std::size_t utf8_sequence(std::string_view text, std::size_t& invalid) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF start no sequence, so `length` stays 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    invalid = 1;
    if (length == 0) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut off by the end of the text is invalid; the bytes that are present count
        // as its valid start.
        if (i >= text.size()) return 0;
        const unsigned char b = byte(i);
        // Only the second byte has a narrowed range; later bytes need only be continuation bytes.
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
        // Example: the bytes E2 82 41 give 0 with `invalid` = 2. The caller writes one U+FFFD for
        // E2 82, then reads 'A' normally.
        invalid = i + 1;
    }
    return length;
}

void append_escape(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default: {
            constexpr std::string_view hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
}

template <class Float>
void append_shortest(std::string& out, Float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    // Shortest round-trip digits in scientific form, for example "-1.25e+02".
    char buffer[32];
    // Calling `to_chars` with a format but no precision gives the shortest digits that round-trip
    // for the argument's own type. A float therefore gets float's digits, not double's.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, end);
    // Scientific form always has an exponent, so `e_pos` is always found.
    const std::size_t e_pos = scientific.find('e');
    // The buffer holds no terminating NUL: read the exponent within the text only.
    int exponent = 0;
    const char* exponent_text = scientific.data() + e_pos + 1;
    // `from_chars` does not accept a leading plus but does parse a minus.
    if (*exponent_text == '+') ++exponent_text;
    std::from_chars(exponent_text, end, exponent);
    std::string digits;
    // Keeps only the digits. Example: "-1.25e+02" gives "125"; the sign is written separately from
    // `signbit`.
    for (char c : scientific.substr(0, e_pos)) {
        if (c >= '0' && c <= '9') digits += c;
    }

    if (std::signbit(value)) out += '-';
    // Example: 1.5e13 has exponent 13 and is written "1.5e+13"; 1e-7 becomes "1e-7".
    if (exponent < -6 || exponent > 12) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += std::string_view(digits).substr(1);
        }
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += "0.";
        // Example: 1e-6 gives digits "1" and exponent -6, so "0." is followed by five zeros and
        // then "1", which is 0.000001.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // Example: 125 has exponent 2, so 3 integer digits and "125.0". 1.25 splits into "1.25".
        // 1e12 pads "1" with twelve zeros and adds ".0".
        const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integer_digits) {
            out += digits;
            out.append(integer_digits - digits.size(), '0');
            out += ".0";
        } else {
            out += std::string_view(digits).substr(0, integer_digits);
            out += '.';
            out += std::string_view(digits).substr(integer_digits);
        }
    }
}

}  // namespace

void append_string(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Valid multibyte sequences are copied unchanged; nothing beyond ASCII is escaped.
        if (c >= 0x80) {
            std::size_t invalid = 0;
            const std::size_t length = utf8_sequence(text.substr(i), invalid);
            if (length > 0) {
                out += text.substr(i, length);
                i += length;
            } else {
                out += replacement_character;
                // `invalid` is at least 1, so the loop always advances.
                i += invalid;
            }
            continue;
        }
        if (c < 0x20 || c == '"' || c == '\\') {
            append_escape(out, c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void append_f32(std::string& out, float value) {
    append_shortest(out, value);
}

void append_f64(std::string& out, double value) {
    append_shortest(out, value);
}

void append_uuid(std::string& out, const Uuid& uuid) {
    out += '"';
    out += to_string(uuid);
    out += '"';
}

}  // namespace zumi::json
