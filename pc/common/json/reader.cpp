/*
 * Scalar readers that look at the next token, check its kind and range, and either consume exactly
 * that token or record a fault and leave it in place. A fault is stored by Reader::fail without a
 * member name; name_member fills the name in later as failures return up through enclosing
 * records. skip_value steps over a whole value of any shape by counting brackets. Number readers
 * decide between integer tokens, floating tokens and other kinds, and report which rule a number
 * broke.
 */
#include "common/json/reader.hpp"

#include <cmath>
#include <limits>

namespace zumi::json {

void Reader::skip_value() {
    // Depth starts at zero, so a scalar token ends the loop after one pass. An opening token keeps
    // it going until its matching close, e.g. [1,[2]] goes 1,1,2,2,1,0. Keys inside objects are
    // just consumed as other tokens.
    std::size_t depth = 0;
    do {
        switch (next().kind) {
            case TokenKind::begin_object:
            case TokenKind::begin_array:
                ++depth;
                break;
            case TokenKind::end_object:
            case TokenKind::end_array:
                --depth;
                break;
            default:
                break;
        }
    } while (depth > 0);
}

bool Reader::fail(Fault fault) {
    // Replaces whatever was stored with an unnamed fault; name_member supplies the member
    // afterwards.
    error_ = {fault, {}, {}};
    return false;
}

void Reader::name_member(std::string_view key) {
    // Readers name members on the way out, innermost first, so the first name set is kept: a bad
    // "mirrors" inside "download" is reported as "mirrors".
    if (error_.member.empty()) error_.member = key;
}

namespace {

// Checks the kind of the next token, telling null apart from other wrong types.
bool expect(Reader& in, TokenKind kind) {
    const TokenKind found = in.peek().kind;
    if (found == kind) return true;
    // No token is consumed on failure.
    return in.fail(found == TokenKind::null ? Fault::null_not_allowed : Fault::wrong_type);
}

// A number token that is not an integer of 64 bits.
bool fail_non_integer(Reader& in) {
    const Token& token = in.peek();
    // Strings, booleans, null and brackets go through expect, which cannot match here and so gives
    // null_not_allowed or wrong_type. The tests expect "-1" followed by 400 zeros to give
    // out_of_range for i64 and "1e400" to give fraction_or_exponent for u64.
    if (token.kind != TokenKind::floating) return expect(in, TokenKind::unsigned_integer);
    return in.fail(token.flag ? Fault::out_of_range : Fault::fraction_or_exponent);
}

}  // namespace

bool read_bool(Reader& in, bool& out) {
    if (!expect(in, TokenKind::boolean)) return false;
    out = in.next().flag;
    return true;
}

bool read_string(Reader& in, std::string& out) {
    if (!expect(in, TokenKind::string)) return false;
    out = in.next().text;
    return true;
}

bool read_signed(Reader& in, std::int64_t& out, std::int64_t min, std::int64_t max) {
    const Token& token = in.peek();
    if (token.kind == TokenKind::signed_integer) {
        // A signed_integer token is checked only against min and an unsigned_integer token only
        // against max; e.g. i32 "-2147483649" is below min and fails.
        if (token.signed_value < min) return in.fail(Fault::out_of_range);
        out = token.signed_value;
    } else if (token.kind == TokenKind::unsigned_integer) {
        if (token.unsigned_value > static_cast<std::uint64_t>(max)) {
            return in.fail(Fault::out_of_range);
        }
        out = static_cast<std::int64_t>(token.unsigned_value);
    } else {
        return fail_non_integer(in);
    }
    // Consumed only after the checks pass, so a failed read leaves the token for the fault.
    in.next();
    return true;
}

bool read_unsigned(Reader& in, std::uint64_t& out, std::uint64_t max) {
    const Token& token = in.peek();
    if (token.kind == TokenKind::signed_integer) {
        // -0 is zero; every other negative integer is out of range.
        if (token.signed_value != 0) return in.fail(Fault::out_of_range);
        out = 0;
    } else if (token.kind == TokenKind::unsigned_integer) {
        if (token.unsigned_value > max) return in.fail(Fault::out_of_range);
        out = token.unsigned_value;
    } else {
        return fail_non_integer(in);
    }
    in.next();
    return true;
}

float to_f32(double value) noexcept {
    // Halfway between the largest float and 2^128: from here on, rounding gives infinity.
    constexpr double overflow = 0x1.ffffffp+127;
    // The cast alone is not defined for doubles beyond float's range, so those are mapped here
    // keeping their sign: -1e39 gives -infinity, while 3.4028235677973362e38 is below the bound
    // and casts to the largest float.
    if (std::fabs(value) >= overflow) {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        return std::signbit(value) ? -infinity : infinity;
    }
    return static_cast<float>(value);
}

bool read_f64(Reader& in, double& out) {
    switch (in.peek().kind) {
        case TokenKind::floating:
            // A floating token that is not finite, such as 1e400, is refused; integer tokens are
            // read through their number field too, so "-0" gives -0.0.
            if (!std::isfinite(in.peek().number)) return in.fail(Fault::out_of_range);
            [[fallthrough]];
        case TokenKind::signed_integer:
        case TokenKind::unsigned_integer:
            out = in.next().number;
            return true;
        default:
            return expect(in, TokenKind::floating);
    }
}

bool read_f32(Reader& in, float& out) {
    double value = 0.0;
    // Non-finite doubles are already refused, so only finite values beyond float's range turn into
    // infinity.
    if (!read_f64(in, value)) return false;
    out = to_f32(value);
    return true;
}

bool read_uuid(Reader& in, Uuid& out) {
    if (!expect(in, TokenKind::string)) return false;
    // The text is checked before the token is consumed.
    const auto uuid = parse_uuid(in.peek().text);
    if (!uuid) return in.fail(Fault::bad_uuid);
    in.next();
    out = *uuid;
    return true;
}

bool read_text_choice(Reader& in, std::span<const std::string_view> texts, std::size_t& out) {
    if (!expect(in, TokenKind::string)) return false;
    const std::string& text = in.peek().text;
    // Exact, case-sensitive comparison in table order; the index found becomes the enumerator
    // value in read_value.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text) {
            in.next();
            out = i;
            return true;
        }
    }
    return in.fail(Fault::unknown_text);
}

}  // namespace zumi::json
