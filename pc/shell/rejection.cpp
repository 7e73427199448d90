/*
 * Builds the shell's rejection messages, wrapping command and key names in backticks through
 * quoted.
 */
#include "shell/rejection.hpp"

namespace zumi::rejection {

namespace {
std::string quoted(std::string_view s) {
    // Backticks go around the text as given, for example `k`; nothing inside is escaped.
    return "`" + std::string(s) + "`";
}
}  // namespace

std::string unknown_command(std::string_view command) {
    return "command " + quoted(command) + " not found";
}

std::string missing_key(std::string_view command, std::string_view key) {
    return "command " + quoted(command) + " is missing its required key " + quoted(key);
}

std::string invalid_argument(std::string_view command, std::string_view key,
                             std::string_view expected) {
    // For command set_download_limit, key k and expected "a boolean" this gives: invalid argument
    // `k` for command `set_download_limit`: expected a boolean. The expected text is not quoted.
    return "invalid argument " + quoted(key) + " for command " + quoted(command) + ": expected " +
           std::string(expected);
}

std::string unregistered_state(std::string_view command, std::string_view key) {
    return "state " + quoted(key) + " of command " + quoted(command) + " is not managed";
}

std::string not_allowed(std::string_view command) {
    return "command " + quoted(command) + " is not allowed for this page";
}

std::string not_supported(std::string_view command) {
    return "command " + quoted(command) + " is not supported by this shell";
}

std::string url_outside_scope(std::string_view command) {
    return "command " + quoted(command) + " refused: the URL is outside the allowed scope";
}

}  // namespace zumi::rejection
