// The page's grant: the shell's core default sets, the opener's default set and four window
// permissions beyond the core defaults (close, minimize, start_dragging, toggle_maximize).

#include "client/config/client_context.hpp"
#include "shell/core_permissions.hpp"

namespace zumi::client {

Grant client_grant() {
    Grant grant;
    grant.window_label = std::string(main_window_label);
    grant.commands = core_default_commands();
    for (const char* command : {"close", "minimize", "start_dragging", "toggle_maximize"}) {
        grant.commands.push_back(shell_command("window", command));
    }
    for (const char* command : {"open_url", "reveal_item_in_dir"}) {
        grant.commands.push_back(shell_command("opener", command));
    }
    grant.opener_url_scope = {"mailto:*", "tel:*", "http://*", "https://*"};
    return grant;
}

}  // namespace zumi::client
