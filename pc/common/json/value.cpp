/*
 * Reads any JSON value through the strict tokenizer into an `nlohmann::json`, and writes one back
 * compactly. `parse_value` tokenizes the text, then `read_any` takes tokens from a `Reader` one at
 * a time. It places each scalar or empty container into a slot chosen by the innermost open
 * container. `dump_compact` serves both `append_any` and callers that need the text alone.
 */
#include "common/json/value.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "common/json/reader.hpp"
#include "common/json/tokens.hpp"
#include "common/json/writer.hpp"

namespace zumi::json {
namespace {

// Begin tokens yield empty containers for later tokens to fill. Key and end tokens are handled by
// `read_any` before this is called, so `default` here is reached only by null.
nlohmann::json scalar(const Token& token) {
    switch (token.kind) {
        case TokenKind::boolean:
            return token.flag;
        case TokenKind::signed_integer:
            return token.signed_value;
        case TokenKind::unsigned_integer:
            return token.unsigned_value;
        case TokenKind::floating:
            return token.number;
        case TokenKind::string:
            return token.text;
        case TokenKind::begin_object:
            return nlohmann::json::object();
        case TokenKind::begin_array:
            return nlohmann::json::array();
        default:
            return nullptr;
    }
}

}  // namespace

// Builds the value without recursion: `open` holds the containers on the path to the
// innermost one being filled.
bool read_any(Reader& in, nlohmann::json& out) {
    std::vector<nlohmann::json*> open;
    std::string key;
    do {
        const Token& token = in.next();
        // Closing the outermost container empties `open` and ends the loop. A top-level scalar
        // never opens anything, so it ends after one token.
        if (token.kind == TokenKind::end_object || token.kind == TokenKind::end_array) {
            open.pop_back();
            continue;
        }
        if (token.kind == TokenKind::key) {
            // The key is held until the next value token uses it. Every member of an object brings
            // its own key token, so a key left over from a closed inner object is always replaced
            // before use.
            key = token.text;
            continue;
        }
        // The tokenizer accepts numbers beyond the double range as infinities; a value read here
        // refuses them.
        if (token.kind == TokenKind::floating && !std::isfinite(token.number)) {
            return in.fail(Fault::out_of_range);
        }
        nlohmann::json* slot = &out;
        if (!open.empty() && open.back()->is_array()) {
            // Only the innermost container grows while it is open, so the ancestor pointers kept
            // in `open` stay valid.
            slot = &open.back()->emplace_back();
        } else if (!open.empty()) {
            // `operator[]` on a key already present overwrites it, so the last duplicate wins.
            slot = &(*open.back())[key];
        }
        *slot = scalar(token);
        if (token.kind == TokenKind::begin_object || token.kind == TokenKind::begin_array) {
            open.push_back(slot);
        }
    } while (!open.empty());
    return true;
}

void append_any(std::string& out, const nlohmann::json& value) {
    out += dump_compact(value);
}

std::optional<nlohmann::json> parse_value(std::string_view text) noexcept {
    const auto tokens = tokenize(text);
    if (!tokens) return std::nullopt;
    Reader in(*tokens);
    nlohmann::json value;
    if (!read_any(in, value)) return std::nullopt;
    return value;
}

std::string dump_compact(const nlohmann::json& value) noexcept {
    // Indent -1 gives compact text, and `false` keeps non-ASCII UTF-8 unescaped. The `replace`
    // handler writes U+FFFD for invalid UTF-8 instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zumi::json
