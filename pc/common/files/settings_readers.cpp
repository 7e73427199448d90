/*
 * Strict readers for small JSON settings values: both trim JSON blanks first and then accept only
 * one exact form.
 */
#include "common/files/settings_readers.hpp"

#include <charconv>

namespace zumi {
namespace {

std::string_view trim_json_blanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // find_last_not_of cannot fail once first was found.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool all_digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::uint64_t read_download_limit(std::string_view text) {
    const std::string_view number = trim_json_blanks(text);
    // JSON integers have no sign here, no leading zero and nothing but digits.
    if (number.empty() || !all_digits(number)) return 0;
    // e.g. "007" gives 0; "0" itself passes and reads as 0.
    if (number.size() > 1 && number.front() == '0') return 0;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number above 2^64 - 1 gives result_out_of_range and so 0.
    if (error != std::errc() || end != number.data() + number.size()) return 0;
    return value;
}

std::optional<bool> read_json_bool(std::string_view text) {
    const std::string_view literal = trim_json_blanks(text);
    if (literal == "true") return true;
    // Case matters: "True" gives none.
    if (literal == "false") return false;
    return std::nullopt;
}

}  // namespace zumi
