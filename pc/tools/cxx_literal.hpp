#pragma once

#include <string>
#include <string_view>

namespace zumi::tools {

// Appends `bytes` to `out` as a C++ string literal: printable ASCII as itself, the rest as
// three-digit octal escapes (which never swallow a following digit), split into lines of
// adjacent literals.
void append_cxx_literal(std::string& out, std::string_view bytes);

}  // namespace zumi::tools
