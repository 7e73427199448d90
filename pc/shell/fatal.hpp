#pragma once

#include <string_view>

namespace zumi {

// A stop that leaves the program unusable: writes `message` and a line feed to standard error
// and ends the process with exit code 101.
[[noreturn]] void fatal(std::string_view message);

}  // namespace zumi
