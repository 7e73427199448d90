#pragma once
// How a failed system operation is reported to the user: the system's message for the error
// code, then " (os error N)". Codes are errno values; "no such file" is 2, as elsewhere.

#include <string>
#include <system_error>

namespace zumi::platform {

std::string os_error_text(int code);
std::string os_error_text(const std::error_code& error);

}  // namespace zumi::platform
