#include "common/json/tokens.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace zumi::json {
namespace {

// nlohmann's SAX events, appended to a token list.
class TokenSink {
  public:
    std::vector<Token> tokens;
    ReadError error;

    bool null() { return add(TokenKind::null); }
    bool boolean(bool value) {
        push(TokenKind::boolean).flag = value;
        return true;
    }
    bool number_integer(std::int64_t value) {
        Token& token = push(TokenKind::signed_integer);
        token.signed_value = value;
        // The parser calls this for negative integers only, so 0 here is "-0".
        token.number = value == 0 ? -0.0 : static_cast<double>(value);
        return true;
    }
    bool number_unsigned(std::uint64_t value) {
        Token& token = push(TokenKind::unsigned_integer);
        token.unsigned_value = value;
        token.number = static_cast<double>(value);
        return true;
    }
    bool number_float(double value, const std::string& raw) {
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
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &sink)) {
        return std::unexpected(std::move(sink.error));
    }
    return std::move(sink.tokens);
}

}  // namespace zumi::json
