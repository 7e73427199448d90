#include "common/json/tokens.hpp"

#include <cmath>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>
#include <optional>
#include <utility>

namespace zumi::json {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `run` is one JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool is_json_number(std::string_view run) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < run.size() && is_digit(run[i])) ++i;
        return i > start;
    };
    if (i < run.size() && run[i] == '-') ++i;
    if (i < run.size() && run[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < run.size() && run[i] == '.' && (++i, !digits())) return false;
    if (i < run.size() && (run[i] == 'e' || run[i] == 'E')) {
        ++i;
        if (i < run.size() && (run[i] == '+' || run[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == run.size();
}

// Whether a JSON number lies beyond the 64-bit float range (read with the C locale's decimal
// point, whatever the program's locale).
bool beyond_float_range(std::string_view number) {
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string copy(number);
    return std::isinf(::strtod_l(copy.c_str(), nullptr, c_locale));
}

// The parser refuses numbers beyond the 64-bit float range outright, though they are
// well-formed. The text's numbers of that kind become "0" in a copy, which keeps the text's
// grammar; their places among the text's numbers (counted from 0) say which tokens they are.
struct HugeNumbers {
    std::string text;
    std::vector<std::size_t> places;  // ascending
    std::vector<bool> negative;
    std::vector<bool> integer;  // written without fraction or exponent
};

std::optional<HugeNumbers> find_huge_numbers(std::string_view text) {
    std::optional<HugeNumbers> found;
    std::size_t place = 0;
    std::size_t copied = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
            continue;
        }
        if (c != '-' && !is_digit(c)) continue;
        std::size_t end = i;
        while (end < text.size() && (is_digit(text[end]) || std::string_view("+-.eE").find(
                                                                text[end]) != std::string_view::npos))
            ++end;
        const std::string_view run = text.substr(i, end - i);
        if (is_json_number(run)) {
            if (beyond_float_range(run)) {
                if (!found) found.emplace();
                found->text.append(text.substr(copied, i - copied)).append("0");
                copied = end;
                found->places.push_back(place);
                found->negative.push_back(run.front() == '-');
                found->integer.push_back(run.find_first_of(".eE") == std::string_view::npos);
            }
            ++place;
        }
        i = end - 1;
    }
    if (found) found->text.append(text.substr(copied));
    return found;
}

// nlohmann's SAX events, appended to a token list.
class TokenSink {
  public:
    std::vector<Token> tokens;
    ReadError error;
    const HugeNumbers* huge = nullptr;

    bool null() { return add(TokenKind::null); }
    bool boolean(bool value) {
        push(TokenKind::boolean).flag = value;
        return true;
    }
    bool number_integer(std::int64_t value) {
        if (take_huge()) return true;
        Token& token = push(TokenKind::signed_integer);
        token.signed_value = value;
        // The parser calls this for negative integers only, so 0 here is "-0".
        token.number = value == 0 ? -0.0 : static_cast<double>(value);
        return true;
    }
    bool number_unsigned(std::uint64_t value) {
        if (take_huge()) return true;
        Token& token = push(TokenKind::unsigned_integer);
        token.unsigned_value = value;
        token.number = static_cast<double>(value);
        return true;
    }
    bool number_float(double value, const std::string& raw) {
        if (take_huge()) return true;
        Token& token = push(TokenKind::floating);
        token.flag = raw.find_first_of(".eE") == std::string::npos;
        token.number = value;
        return true;
    }
    bool string(std::string& value) { return add(TokenKind::string, std::move(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }  // never produced for JSON text
    bool key(std::string& name) { return add(TokenKind::key, std::move(name)); }
    bool start_object(std::size_t) { return open(TokenKind::begin_object); }
    bool end_object() { return close(TokenKind::end_object); }
    bool start_array(std::size_t) { return open(TokenKind::begin_array); }
    bool end_array() { return close(TokenKind::end_array); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error.fault = Fault::syntax;
        error.message = e.what();
        return false;
    }

  private:
    std::size_t depth_ = 0;
    std::size_t numbers_ = 0;  // numbers seen so far
    std::size_t next_huge_ = 0;

    // When the number now seen stands for a huge one: its token, an infinity.
    bool take_huge() {
        const std::size_t place = numbers_++;
        if (huge == nullptr || next_huge_ >= huge->places.size() ||
            huge->places[next_huge_] != place)
            return false;
        Token& token = push(TokenKind::floating);
        token.flag = huge->integer[next_huge_];
        const double infinity = std::numeric_limits<double>::infinity();
        token.number = huge->negative[next_huge_] ? -infinity : infinity;
        ++next_huge_;
        return true;
    }

    Token& push(TokenKind kind) {
        Token& token = tokens.emplace_back();
        token.kind = kind;
        return token;
    }
    bool add(TokenKind kind, std::string text = {}) {
        push(kind).text = std::move(text);
        return true;
    }
    bool open(TokenKind kind) {
        if (++depth_ > max_depth) {
            error.fault = Fault::too_deep;
            return false;
        }
        return add(kind);
    }
    bool close(TokenKind kind) {
        --depth_;
        return add(kind);
    }
};

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

std::expected<std::vector<Token>, ReadError> tokenize(std::string_view text) noexcept {
    // The parser would skip a byte-order mark silently.
    if (text.starts_with(byte_order_mark)) {
        return std::unexpected(ReadError{Fault::byte_order_mark, {}, {}});
    }
    // The parser would also take a NUL byte for the end of the text; JSON allows none anywhere.
    if (text.find('\0') != std::string_view::npos) {
        return std::unexpected(ReadError{Fault::syntax, {}, "NUL byte in the text"});
    }
    TokenSink sink;
    const std::optional<HugeNumbers> huge = find_huge_numbers(text);
    if (huge) {
        sink.huge = &*huge;
        text = huge->text;
    }
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &sink)) {
        return std::unexpected(std::move(sink.error));
    }
    return std::move(sink.tokens);
}

}  // namespace zumi::json
