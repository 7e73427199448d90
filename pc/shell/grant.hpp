#pragma once
// The shell commands a page may call ("plugin:<module>|<command>"), for one window label and the
// app origin only, and the URL scope of the opener.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

struct Grant {
    std::string window_label = "main";
    std::vector<std::string> commands;          // wire names, e.g. "plugin:window|minimize"
    std::vector<std::string> opener_url_scope;  // glob patterns, "*" matches any text

    bool allows(std::string_view wire_name) const;
    bool url_in_scope(std::string_view url) const;
};

// Matches `text` against a pattern in which "*" stands for any run of characters.
bool glob_match(std::string_view pattern, std::string_view text);

// Whether a command name is a shell command rather than an application command.
inline bool is_shell_command(std::string_view name) {
    return name.starts_with("plugin:");
}

}  // namespace zumi
