/*
 * Turns raw bytes into one C++ string literal, wrapped into adjacent literals that the compiler
 * joins.
 */
#include "tools/cxx_literal.hpp"

namespace zumi::tools {

void append_cxx_literal(std::string& out, std::string_view bytes) {
    out += '"';
    std::size_t column = 0;
    for (unsigned char c : bytes) {
        // The check runs before each character, so a line can reach 99 columns when an escape
        // starts at column 95.
        if (column >= 96) {
            out += "\"\n    \"";
            column = 0;
        }
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
            column += 1;
        } else {
            out += '\\';
            // A byte's high digit is at most 3, and three octal digits always end the escape, so a
            // following digit stays literal: 0x7f becomes \177.
            out += static_cast<char>('0' + (c >> 6));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
            column += 4;
        }
    }
    out += '"';
}

}  // namespace zumi::tools
