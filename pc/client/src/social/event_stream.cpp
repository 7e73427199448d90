/*
 * Turns a server-sent event body, arriving in pieces of any size, into events. Utf8StreamDecoder
 * keeps an unfinished sequence across pieces. feed decodes each piece into the parser's buffer,
 * turns CR LF into LF, cuts the text at each LF LF and hands every block to read_event_block,
 * whose trimming helpers walk whole code points. Between calls the parser keeps four things: the
 * decoder's partial sequence, a held trailing CR, the text of the unfinished block and how much of
 * it has already been searched.
 */
#include "client/src/social/event_stream.hpp"

#include <algorithm>
#include <utility>

namespace zumi {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Encodes one code point as 1 to 4 bytes; e.g. U+00E9: 0xE9 >> 6 = 3 gives 0xC3, and 0x80 | (0xE9
// & 0x3F) = 0xA9.
void append_utf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The Unicode White_Space set.
bool is_white_space(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// The code point that starts well-formed UTF-8 `text` (not empty), and its length in bytes.
std::pair<std::uint32_t, std::size_t> first_code_point(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // The length comes from the lead byte alone and is capped at what remains, so a cut-off
    // sequence is never read past the end of `text`.
    const std::size_t length = std::min<std::size_t>(lead < 0x80   ? 1
                                                     : lead < 0xE0 ? 2
                                                     : lead < 0xF0 ? 3
                                                                   : 4,
                                                     text.size());
    // Keeps the lead's payload bits: 0x7F >> length leaves 5 bits for length 2, 4 for 3 and 3 for
    // 4; e.g. lead 0xE2 gives 0x02.
    std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return {cp, length};
}

std::string_view trim_start(std::string_view text) {
    while (!text.empty()) {
        auto [cp, length] = first_code_point(text);
        if (!is_white_space(cp)) break;
        text.remove_prefix(length);
    }
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_start(text);
    while (!text.empty()) {
        // Steps back over continuation bytes (10xxxxxx) to the lead of the last code point, so a
        // multi-byte space such as U+3000 is tested whole.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        if (!is_white_space(first_code_point(text.substr(start)).first)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

}  // namespace

void Utf8StreamDecoder::reset() {
    // Clears the pending sequence and restores the full continuation range, which only a few lead
    // bytes narrow, and only for the byte after them.
    code_point_ = 0;
    needed_ = 0;
    seen_ = 0;
    lower_ = 0x80;
    upper_ = 0xBF;
}

void Utf8StreamDecoder::decode(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (needed_ == 0) {
            ++i;
            if (byte < 0x80) {
                out += static_cast<char>(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed_ = 1;
                code_point_ = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                if (byte == 0xE0) lower_ = 0xA0;  // no overlong forms
                if (byte == 0xED) upper_ = 0x9F;  // no surrogates
                needed_ = 2;
                code_point_ = byte & 0x0F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                if (byte == 0xF0) lower_ = 0x90;  // no overlong forms
                if (byte == 0xF4) upper_ = 0x8F;  // nothing above U+10FFFF
                needed_ = 3;
                code_point_ = byte & 0x07;
            } else {
                // Lone continuation bytes, 0xC0, 0xC1 and 0xF5 or above never start a valid
                // sequence; each becomes one U+FFFD.
                append_utf8(kReplacement, out);
            }
            continue;
        }
        // An out-of-range byte ends the pending sequence with one U+FFFD and is not consumed: i
        // stays put, so the next turn reads it as a fresh lead. E.g. E2 41 gives U+FFFD, then 'A'.
        if (byte < lower_ || byte > upper_) {
            // The sequence so far is replaced; this byte starts afresh.
            reset();
            append_utf8(kReplacement, out);
            continue;
        }
        ++i;
        // Only the first continuation byte has a narrowed range; every later one is 0x80–0xBF.
        lower_ = 0x80;
        upper_ = 0xBF;
        code_point_ = (code_point_ << 6) | (byte & 0x3F);
        // E.g. E2 82 AC: payload 0x02, then (0x02 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
        // 0x20AC, appended once all of the expected bytes have been seen.
        if (++seen_ == needed_) {
            append_utf8(code_point_, out);
            reset();
        }
    }
}

StreamEvent read_event_block(std::string_view block) {
    std::optional<std::string> name;
    std::optional<std::string> data;
    while (!block.empty()) {
        const std::size_t end = block.find('\n');
        std::string_view line = block.substr(0, end);
        // A last line without LF takes the rest of the block; removing all of it empties `block`
        // and ends the loop.
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        // Drops a CR that ends the line, for blocks passed in with CR LF endings.
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (line.starts_with("event:")) {
            // Only the first "event:" line names the block; later ones are ignored.
            if (!name) name = std::string(trim(line.substr(6)));
        } else if (line.starts_with("data:")) {
            // A second "data:" line first adds LF to what is there; an empty "data:" line still
            // makes the data present, as empty text.
            if (data) {
                *data += '\n';
            } else {
                data.emplace();
            }
            *data += trim_start(line.substr(5));
        }
    }
    return {name ? std::move(*name) : std::string("message"), std::move(data)};
}

std::vector<StreamEvent> EventStreamParser::feed(std::string_view bytes) {
    // Text before `start` was normalised by earlier calls; only what this call appends is
    // rewritten.
    const std::size_t start = buffer_.size();
    // A CR held back from the previous piece goes in first, so it can pair with an LF that begins
    // this piece.
    if (held_cr_) buffer_ += '\r';
    decoder_.decode(bytes, buffer_);

    // Every CR LF becomes LF; a CR at the very end waits for the next piece.
    std::size_t write = start;
    for (std::size_t read = start; read < buffer_.size(); ++read) {
        if (buffer_[read] == '\r' && read + 1 < buffer_.size() && buffer_[read + 1] == '\n') {
            continue;
        }
        buffer_[write++] = buffer_[read];
    }
    buffer_.resize(write);
    // Holds a final CR only when this call added text; e.g. piece "a\r" leaves "a" with held_cr_
    // set, and a next piece "\n" becomes "a\r\n", then "a\n".
    held_cr_ = !buffer_.empty() && buffer_.size() > start && buffer_.back() == '\r';
    if (held_cr_) buffer_.pop_back();

    std::vector<StreamEvent> events;
    std::size_t cut = 0;
    for (;;) {
        // Restarts one byte before the searched end, because an LF ending the old text can pair
        // with an LF starting the new; e.g. scanned_ 5 searches from 4.
        const std::size_t from = scanned_ > cut ? scanned_ - 1 : cut;
        const std::size_t separator = buffer_.find("\n\n", from);
        if (separator == std::string::npos) break;
        const std::size_t end = separator + 2;
        events.push_back(read_event_block(std::string_view(buffer_).substr(cut, end - cut)));
        cut = end;
        scanned_ = end;
    }
    // Completed blocks leave the buffer in one erase; what remains holds no LF LF, so it all
    // counts as searched.
    buffer_.erase(0, cut);
    scanned_ = buffer_.size();
    return events;
}

}  // namespace zumi
