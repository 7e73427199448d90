/*
 * Holds a static table of core modules with their default command names and expands it into wire
 * names "plugin:<module>|<command>", module by module in table order.
 */
#include "shell/core_permissions.hpp"

#include <initializer_list>

namespace zumi {

namespace {

// A module name with the command names its default set allows.
struct Module {
    const char* name;
    std::initializer_list<const char*> commands;
};

// Nine modules; their order, and each list's order, fix the order of core_default_commands'
// result. Names shared by several modules, such as "new" or "set_icon", stay distinct once
// prefixed with the module.
const Module core_defaults[] = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
      "supports_multiple_windows", "version", "shell_version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory", "resolve_external_bin"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_templated",
      "set_icon_with_as_template", "set_menu", "set_native_icon", "set_show_menu_on_left_click",
      "set_show_menu_on_right_click", "set_temp_dir_path", "set_title", "set_tooltip",
      "set_visible", "show_menu"}},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
      "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
      "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
      "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
      "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
      "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
      "scale_factor",       "scene_identifier",   "theme",           "title"}},
};

}  // namespace

// Joins the parts without checking them: an empty module gives "plugin:|command", and a '|' inside
// either part is kept as it is.
std::string shell_command(std::string_view module, std::string_view command) {
    std::string name = "plugin:";
    name += module;
    name += '|';
    name += command;
    return name;
}

// Builds a fresh vector on each call. For example, module "event" with command "emit" yields
// "plugin:event|emit"; the result keeps every table entry, with no sorting or removal of repeats.
std::vector<std::string> core_default_commands() {
    std::vector<std::string> names;
    for (const Module& module : core_defaults) {
        for (const char* command : module.commands)
            names.push_back(shell_command(module.name, command));
    }
    return names;
}

}  // namespace zumi
