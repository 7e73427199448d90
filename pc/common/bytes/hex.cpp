/*
 * Turns each byte into two lower-case hex digits, high half first: the byte 0xa7 gives a7, so the
 * output is twice the input's length.
 */
#include "common/bytes/hex.hpp"

namespace zumi {

std::string to_hex(std::span<const unsigned char> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

}  // namespace zumi
