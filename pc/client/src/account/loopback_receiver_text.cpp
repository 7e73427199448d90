/*
 * Parses the browser's request line and builds the loopback receiver's answers. request_line_query
 * picks the query out of a UTF-8 request line, query_param finds one raw value in it, and
 * decode_form_value turns that value into UTF-8 text. The private UTF-8 reader is shared by the
 * first and last of these, and the writer by the last. callback_answer wraps callback_page in a
 * complete HTTP/1.1 response.
 */
#include "client/src/account/loopback_receiver_text.hpp"

#include "common/files/utf8.hpp"

namespace zumi {
namespace {

// U+FFFD, written in place of each invalid sequence in a decoded value.
constexpr char32_t kReplacement = 0xFFFD;

// One code point of well-formed UTF-8 at the front of `text`, with its length; none when the
// front is not a whole, valid sequence. `consumed` is then the length of its longest valid
// beginning (at least 1), which becomes one U+FFFD.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& consumed) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    consumed = 1;
    if (lead < 0x80) return lead;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    char32_t value = 0;
    // C0 and C1 are left out: they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
        // A second byte of at least A0 after E0 rules out overlong forms; at most 9F after ED
        // rules out the surrogates D800 to DFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
        // After F0 the second byte starts at 90, so there are no overlong forms; after F4 it stops
        // at 8F, so nothing passes U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Continuation bytes 80 to BF and bytes F5 to FF never lead a sequence; consumed stays 1.
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A cut-off sequence keeps consumed at its valid prefix: E2 82 at the end of the text
        // gives consumed 2, and so one U+FFFD.
        if (i >= text.size()) return std::nullopt;
        const unsigned char next = byte(i);
        const bool fits = i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        if (!fits) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
        consumed = i + 1;
    }
    return value;
}

// Callers pass only decoded code points or U+FFFD, so at most four bytes are written; U+20AC
// becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string_view request_line_query(std::string_view line) {
    // Validity is checked first, so next_code_point below always finds a whole sequence.
    if (!is_valid_utf8(line)) return {};
    // Words of the (valid) line: find the second one.
    std::size_t position = 0, word = 0, start = 0;
    bool inside = false;
    // The loop also runs at position == size, so a word that reaches the end of the line is closed
    // there.
    while (position <= line.size()) {
        std::size_t length = 1;
        // CR and LF count as white space, so in "GET /cb?code=x HTTP/1.1\r\n" the second word is
        // "/cb?code=x" and the query is "code=x".
        const bool space =
            position < line.size() &&
            is_white_space(next_code_point(line.substr(position), length).value_or(0));
        const bool end = position == line.size();
        if (!inside && !end && !space) {
            inside = true, start = position;
        } else if (inside && (end || space)) {
            inside = false;
            if (++word == 2) {
                const std::string_view target = line.substr(start, position - start);
                const std::size_t mark = target.find('?');
                return mark == std::string_view::npos ? std::string_view{}
                                                      : target.substr(mark + 1);
            }
        }
        if (end) break;
        position += length;
    }
    return {};
}

// The first matching piece wins: in "code=a&code=b" the key code gives "a"; in
// "state=s&code=a%2Fb" it gives "a%2Fb", still encoded.
std::optional<std::string_view> query_param(std::string_view query, std::string_view key) {
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos && piece.substr(0, equals) == key)
            return piece.substr(equals + 1);
        if (amp == std::string_view::npos) return std::nullopt;
        query.remove_prefix(amp + 1);
    }
}

std::string decode_form_value(std::string_view value) {
    std::string bytes;
    bytes.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The escape needs both digits inside the value: "%4" at the end and "%zz" are copied as
        // they stand, while "a%2Fb+c" gives "a/b c".
        if (value[i] == '%' && i + 2 < value.size() && hex_value(value[i + 1]) >= 0 &&
            hex_value(value[i + 2]) >= 0) {
            bytes.push_back(
                static_cast<char>(hex_value(value[i + 1]) * 16 + hex_value(value[i + 2])));
            i += 2;
        } else {
            bytes.push_back(value[i] == '+' ? ' ' : value[i]);
        }
    }
    std::string text;
    text.reserve(bytes.size());
    // The second pass repairs the bytes as UTF-8; consumed is at least 1, so each turn moves on.
    for (std::string_view rest = bytes; !rest.empty();) {
        std::size_t consumed = 1;
        append_utf8(text, next_code_point(rest, consumed).value_or(kReplacement));
        rest.remove_prefix(consumed);
    }
    return text;
}

std::string callback_page(bool signed_in) {
    const std::string_view message =
        signed_in ? "Connexion réussie. Tu peux fermer cet onglet et revenir dans Zumi Store."
                  : "Connexion annulée. Tu peux fermer cet onglet.";
    std::string page =
        "<!doctype html><meta charset=utf-8><title>Zumi Store</title><body style=\""
        "font-family:Segoe UI,sans-serif;background:#07090f;color:#eef2f7;display:grid;"
        "place-items:center;height:100vh;margin:0\"><h2>";
    page += message;
    page += "</h2></body>";
    return page;
}

std::string callback_answer(bool signed_in) {
    const std::string page = callback_page(signed_in);
    // Content-Length is the page's size in bytes, and Connection: close tells the browser that
    // nothing more follows on this connection.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
}

}  // namespace zumi
