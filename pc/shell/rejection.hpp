#pragma once
// The shell's own rejection texts. Each names the command, and the key where one is at fault.
// They are descriptive texts for people, never error codes of the application.

#include <string>
#include <string_view>

namespace zumi::rejection {

std::string unknown_command(std::string_view command);
std::string missing_key(std::string_view command, std::string_view key);
std::string invalid_argument(std::string_view command, std::string_view key,
                             std::string_view expected);
std::string unregistered_state(std::string_view command, std::string_view key);
std::string not_allowed(std::string_view command);
std::string not_supported(std::string_view command);
std::string url_outside_scope(std::string_view command);

}  // namespace zumi::rejection
