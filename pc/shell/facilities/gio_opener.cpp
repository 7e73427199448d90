/*
 * Implements GioOpener::open_url. It checks the opener scope, builds a launch context with one
 * variable removed from its environment, and hands the address to GIO's default handler for its
 * scheme, returning GIO's message when the launch fails.
 */
#include "shell/facilities/gio_opener.hpp"

#include <gio/gio.h>

#include <string>

#include "common/environment/started_programs_environment.hpp"

namespace zumi::shell {

std::expected<void, std::string> GioOpener::open_url(std::string_view url) {
    if (!url_in_opener_scope(url)) return std::unexpected(std::string(kOpenerScopeRefusal));
    const std::string address(url);
    // The handler gets the environment the programs this one starts get.
    GAppLaunchContext* context = g_app_launch_context_new();
    // An empty name removes nothing from the launch environment.
    if (const std::string kept = name_kept_from_started_programs(); !kept.empty()) {
        g_app_launch_context_unsetenv(context, kept.c_str());
    }
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri(address.c_str(), context, &error);
    // The context is released right after the launch call, whether or not the launch succeeded.
    g_object_unref(context);
    if (!opened) {
        std::string message = error->message;
        g_error_free(error);
        return std::unexpected(message);
    }
    return {};
}

}  // namespace zumi::shell
