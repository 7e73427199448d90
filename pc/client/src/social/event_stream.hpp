#pragma once
// The reader of a server-sent event stream, fed with the body as it arrives.
//
// The body is one continuous UTF-8 text: every invalid sequence becomes U+FFFD and every CR LF
// pair becomes LF, whatever the places where the body was cut into pieces. The text is cut into
// blocks at each blank line (LF LF); of a block only two fields are read:
//   - its name: the first "event:" line, trimmed of white space at both ends ("message" when
//     the block has none);
//   - its data: every "data:" line without its leading white space, joined with LF (none when
//     the block has no "data:" line).
// Every other line (comments, "id", "retry", unknown fields) is ignored.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

struct StreamEvent {
    std::string name;
    std::optional<std::string> data;
    bool operator==(const StreamEvent&) const = default;
};

// Decodes UTF-8 that arrives in pieces, replacing each invalid sequence (its longest valid
// beginning, or one byte) with U+FFFD. A sequence cut by the end of a piece is completed by the
// next piece.
class Utf8StreamDecoder {
  public:
    // Appends the decoded text of `bytes` to `out`.
    void decode(std::string_view bytes, std::string& out);

  private:
    void reset();
    std::uint32_t code_point_ = 0;
    int needed_ = 0;  // continuation bytes still expected
    int seen_ = 0;    // continuation bytes taken
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
};

// One event block's name and data; `block` is the text up to and including its LF LF.
StreamEvent read_event_block(std::string_view block);

class EventStreamParser {
  public:
    // Takes the next piece of the body; gives the events of the blocks it completes, in order.
    std::vector<StreamEvent> feed(std::string_view bytes);
    // Text held that belongs to no complete block yet.
    std::size_t pending() const { return buffer_.size(); }

  private:
    Utf8StreamDecoder decoder_;
    bool held_cr_ = false;  // the text so far ends with a CR that may pair with a coming LF
    std::string buffer_;
    std::size_t scanned_ = 0;  // the buffer's first bytes, known to hold no LF LF
};

}  // namespace zumi
