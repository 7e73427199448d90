/*
 * Validates and converts UTF-8 through one scanner, sequence_at, which classifies the bytes at a
 * position as a well-formed sequence or as a maximal ill-formed prefix. is_valid_utf8 stops at the
 * first ill-formed one. to_valid_utf8 and to_utf16 replace each ill-formed prefix with U+FFFD and
 * go on past it. from_utf16 encodes through append_utf8 and fails on any unpaired surrogate.
 */
#include "common/files/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace zumi {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The sequence that starts at `i`: its length when well-formed, else 0 with `bad` set to the
// length of its maximal ill-formed prefix (at least 1).
struct Sequence {
    std::size_t length = 0;
    std::size_t bad = 0;
};

// Requires i < size. Non-ASCII leads below 0xC2 or above 0xF4 give bad 1 at once. Only the second
// byte has a lead-specific range; later bytes need just the 10xxxxxx form. For E2 28 A1, 0x28 is
// outside 0x80–0xBF, so the result is {0, 1} and 0x28 is scanned next on its own.
Sequence sequence_at(const unsigned char* bytes, std::size_t size, std::size_t i) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) return {1, 0};
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // overlong
        if (lead == 0xed) high = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;   // overlong
        if (lead == 0xf4) high = 0x8f;  // above U+10FFFF
    } else {
        return {0, 1};
    }
    std::size_t k = 1;
    for (; k < length && i + k < size; ++k) {
        const unsigned char byte = bytes[i + k];
        const bool fits = k == 1 ? byte >= low && byte <= high : (byte & 0xc0) == 0x80;
        if (!fits) return {0, k};
    }
    // Input ended mid-sequence, so the k bytes present form one ill-formed prefix: F0 9F 8E at the
    // end gives bad 3 and a single replacement.
    if (k < length) return {0, k};
    return {length, 0};
}

char32_t decode(const unsigned char* bytes, std::size_t length) {
    if (length == 1) return bytes[0];
    // 0x7f >> length keeps the lead's payload bits: five for two bytes, four for three, three for
    // four. Each continuation adds six bits, so C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t code = bytes[0] & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (bytes[k] & 0x3f);
    return code;
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = sequence_at(bytes, text.size(), i);
        if (sequence.length == 0) return false;
        i += sequence.length;
    }
    return true;
}

std::string to_valid_utf8(std::string_view bytes_in) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(bytes_in.data());
    std::string out;
    out.reserve(bytes_in.size());
    for (std::size_t i = 0; i < bytes_in.size();) {
        const Sequence sequence = sequence_at(bytes, bytes_in.size(), i);
        if (sequence.length == 0) {
            out += kReplacement;
            i += sequence.bad;
        } else {
            out.append(bytes_in.substr(i, sequence.length));
            i += sequence.length;
        }
    }
    return out;
}

std::u16string to_utf16(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = sequence_at(bytes, text.size(), i);
        if (sequence.length == 0) {
            out += u'\uFFFD';
            i += sequence.bad;
            continue;
        }
        const char32_t code = decode(bytes + i, sequence.length);
        i += sequence.length;
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
        } else {
            // The 20 bits of code − 0x10000 split into ten per unit. For 0x1F3AE, 0xF3AE >> 10 =
            // 0x3C gives 0xD83C, and 0xF3AE & 0x3FF = 0x3AE gives 0xDFAE.
            out += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
        }
    }
    return out;
}

std::optional<std::string> from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A low surrogate reached here has no high surrogate before it, because paired ones are
        // consumed by ++i below.
        if (unit >= 0xdc00 && unit <= 0xdfff) return std::nullopt;
        if (unit >= 0xd800 && unit <= 0xdbff) {
            if (i + 1 >= text.size() || text[i + 1] < 0xdc00 || text[i + 1] > 0xdfff) {
                return std::nullopt;
            }
            append_utf8(out, 0x10000 + ((char32_t(unit) - 0xd800) << 10) + (text[++i] - 0xdc00));
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace zumi
