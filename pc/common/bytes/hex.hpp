#pragma once
// Bytes as lower-case hexadecimal text, two digits a byte.

#include <span>
#include <string>

namespace zumi {

std::string to_hex(std::span<const unsigned char> bytes);

}  // namespace zumi
