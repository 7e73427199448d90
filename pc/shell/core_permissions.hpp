#pragma once
// The shell's own commands that its core default permission sets allow, as wire names
// ("plugin:<module>|<command>"). A program's grant starts from them and adds what its page needs.

#include <string>
#include <string_view>
#include <vector>

namespace zumi {

// The default sets of the nine core modules (app, event, image, menu, path, resources, tray,
// webview, window): their queries, menus, trays and events, with no window or webview setter.
std::vector<std::string> core_default_commands();

// "plugin:<module>|<command>".
std::string shell_command(std::string_view module, std::string_view command);

}  // namespace zumi
