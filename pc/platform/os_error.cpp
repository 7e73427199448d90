/*
 * Both overloads end in the int one, so only an error_code's value is formatted and its category
 * is ignored.
 */
#include "platform/os_error.hpp"

namespace zumi::platform {

std::string os_error_text(int code) {
    return std::generic_category().message(code) + " (os error " + std::to_string(code) + ")";
}

std::string os_error_text(const std::error_code& error) {
    return os_error_text(error.value());
}

}  // namespace zumi::platform
