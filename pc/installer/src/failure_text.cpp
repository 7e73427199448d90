#include "installer/src/failure_text.hpp"

#include "platform/os_error.hpp"

namespace zumi::installer {

// Only the first "{}" is replaced, and a template without one comes back unchanged; for example,
// fill("a ({})", "x") gives "a (x)".
std::string fill(std::string_view template_text, std::string_view cause) {
    std::string out(template_text);
    if (const auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, cause);
    return out;
}

// Turns the error into its OS text, then fills that in like any other cause.
std::string fill(std::string_view template_text, const std::error_code& error) {
    return fill(template_text, platform::os_error_text(error));
}

}  // namespace zumi::installer
