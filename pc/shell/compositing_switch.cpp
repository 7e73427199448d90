#include "shell/compositing_switch.hpp"

#include <cstdlib>
#include <string_view>

#include "common/environment/started_programs_environment.hpp"

namespace zumi {

namespace {

constexpr std::string_view switch_name = "WEBKIT_DISABLE_COMPOSITING_MODE";

// The program's own entry. putenv puts this very string in the environment, and the C library
// never hands it out for an entry set any other way: a user's switch of the same text is another
// string.
char own_entry[] = "WEBKIT_DISABLE_COMPOSITING_MODE=1";

// Where getenv finds the value of the program's own entry.
const char* own_value() {
    return own_entry + switch_name.size() + 1;
}

}  // namespace

bool user_set_compositing_switch() {
    const char* value = std::getenv(switch_name.data());
    return value && value != own_value();
}

void set_compositing_switch() {
    if (putenv(own_entry) == 0) keep_from_started_programs(own_entry);
}

bool compositing_switch_set() {
    return std::getenv(switch_name.data()) == own_value();
}

}  // namespace zumi
