#pragma once
// What the loopback receiver reads from the browser's request line and what it answers.

#include <optional>
#include <string>
#include <string_view>

namespace zumi {

// The query of a request line: its second word (words separated by runs of Unicode white
// space), after the first "?"; empty when there is no such word or no "?". A line that is not
// UTF-8 has no query.
std::string_view request_line_query(std::string_view line);

// The raw value of the first "key=value" piece of the query (split at "&", then at the first
// "=") whose key equals `key` byte for byte; pieces without "=" are skipped. None when absent.
std::optional<std::string_view> query_param(std::string_view query, std::string_view key);

// A form-encoded value decoded: "%" and two hexadecimal digits give that byte, "+" a space,
// anything else (a lone "%" included) stays; the bytes are then read as UTF-8, each invalid
// sequence becoming U+FFFD.
std::string decode_form_value(std::string_view value);

// The whole answer to a request that carries neither `code` nor `error`.
inline constexpr std::string_view kNotFoundAnswer =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

// The page shown in the browser once the redirect came: success when it carried a code,
// cancellation otherwise; and the whole 200 answer around it.
std::string callback_page(bool signed_in);
std::string callback_answer(bool signed_in);

}  // namespace zumi
