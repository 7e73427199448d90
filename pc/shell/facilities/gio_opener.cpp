#include "shell/facilities/gio_opener.hpp"

#include <gio/gio.h>

#include <string>

namespace zumi::shell {

std::expected<void, std::string> GioOpener::open_url(std::string_view url) {
    if (!url_in_opener_scope(url)) return std::unexpected(std::string(kOpenerScopeRefusal));
    const std::string address(url);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
        std::string message = error->message;
        g_error_free(error);
        return std::unexpected(message);
    }
    return {};
}

}  // namespace zumi::shell
