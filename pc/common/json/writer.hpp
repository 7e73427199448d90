#pragma once
// Compact JSON text, appended piece by piece. The typed writer of record.hpp is built on these.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "common/json/uuid.hpp"

namespace zumi::json {

// A JSON string: quotation mark and reverse solidus escaped, \b \t \n \f \r, other control
// characters as \u00xx (lower-case), every other character unchanged. Bytes that are not
// valid UTF-8 become U+FFFD, so the result is always valid JSON.
void append_string(std::string& out, std::string_view text);

// The shortest decimal that reads back as the same 32-bit float: plain notation with at least
// one digit each side of the point when the first digit's exponent is within -6..12 (4.0,
// 0.000001, 1000000000000.0), else exponent form (1e-7, 1.5e+13). Zero is 0.0, negative zero
// -0.0; infinity and NaN are null.
void append_f32(std::string& out, float value);
// The same form for the shortest decimal that reads back as the same 64-bit float.
void append_f64(std::string& out, double value);

void append_uuid(std::string& out, const Uuid& uuid);

// Any JSON value, compact (objects with their members in ascending byte order).
void append_any(std::string& out, const nlohmann::json& value);

}  // namespace zumi::json
