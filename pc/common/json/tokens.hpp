#pragma once
// The strict JSON reader's first stage: one JSON text checked and cut into a flat list of
// tokens. Record readers walk that list; no other code needs the parser behind it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zumi::json {

// Why a text could not be read.
enum class Fault : std::uint8_t {
    syntax,                // not exactly one well-formed JSON value (text after it included)
    byte_order_mark,       // the text starts with a UTF-8 byte-order mark
    too_deep,              // arrays and objects nested deeper than `max_depth`
    wrong_type,            // a JSON value of another type than the field's
    null_not_allowed,      // null where the field is not optional
    fraction_or_exponent,  // an integer field given a number with a fraction or an exponent
    out_of_range,          // an integer beyond the field's width
    duplicate_member,      // a field's key given twice in one object
    missing_member,        // a required field's key absent
    bad_uuid,              // a text in none of the UUID forms
    unknown_text,          // a text outside an enumeration's list
};

struct ReadError {
    Fault fault = Fault::syntax;
    std::string member;   // key of the innermost member being read, if any
    std::string message;  // the parser's own message, for syntax errors
};

// Deeper nesting is refused: the values read must stay safe to copy and write recursively.
inline constexpr std::size_t max_depth = 128;

enum class TokenKind : std::uint8_t {
    null,
    boolean,
    signed_integer,    // a negative integer that fits 64 bits (also -0)
    unsigned_integer,  // a non-negative integer that fits 64 bits
    floating,          // any other number
    string,
    key,
    begin_object,
    end_object,
    begin_array,
    end_array,
};

struct Token {
    TokenKind kind = TokenKind::null;
    // boolean: the value. floating: the text has neither fraction nor exponent, so it is an
    // integer beyond 64 bits.
    bool flag = false;
    std::int64_t signed_value = 0;
    std::uint64_t unsigned_value = 0;
    // Every number as the nearest 64-bit float (-0 keeps its sign); a number beyond the float
    // range is an infinity, which readers of numbers refuse.
    double number = 0.0;
    std::string text;     // string and key
};

// Exactly one JSON value: no byte-order mark, blanks only space, tab, LF and CR, nothing
// after the value, strings valid UTF-8. A number beyond the 64-bit float range is well-formed:
// skipping it is fine, reading it is not.
std::expected<std::vector<Token>, ReadError> tokenize(std::string_view text) noexcept;

}  // namespace zumi::json
