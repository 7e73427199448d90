/*
 * Parses a page's JSON message into a PageCall and decides where it goes. A call passes only when
 * its token equals the window's non-empty token, the view shows the app origin and the window's
 * label is the grant's. Other commands then go to the application, and shell commands also need
 * the grant.
 */
#include "shell/call_gate.hpp"

#include "shell/config.hpp"
#include "shell/rejection.hpp"

namespace zumi {

std::expected<PageCall, std::string> parse_page_call(std::string_view message) {
    // Parses without exceptions: bad JSON gives a discarded value instead of throwing.
    Json parsed = Json::parse(message, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::unexpected("malformed command call");
    }
    auto cmd = parsed.find("cmd");
    if (cmd == parsed.end() || !cmd->is_string()) return std::unexpected("malformed command call");
    PageCall call;
    call.command = cmd->get<std::string>();
    auto token = parsed.find("token");
    if (token != parsed.end() && token->is_string()) call.token = token->get<std::string>();
    auto args = parsed.find("args");
    // A missing or null "args" becomes an empty object.
    if (args == parsed.end() || args->is_null()) {
        call.args = Json::object();
    } else if (args->is_object()) {
        call.args = std::move(*args);
    } else {
        return std::unexpected(rejection::invalid_argument(call.command, "args", "an object"));
    }
    return call;
}

bool is_app_address(std::string_view uri) {
    const std::string_view origin(app_origin);
    return uri.starts_with(origin) && (uri.size() == origin.size() || uri[origin.size()] == '/');
}

std::expected<CallRoute, std::string> admit_call(const PageCall& call, const Caller& caller,
                                                 const Grant& grant) {
    // An empty window token admits nothing, even a call whose token is also empty.
    const bool trusted = !caller.token.empty() && call.token == caller.token &&
                         is_app_address(caller.page_uri) &&
                         caller.window_label == grant.window_label;
    if (!trusted) return std::unexpected(rejection::not_allowed(call.command));
    if (!is_shell_command(call.command)) return CallRoute::Application;
    if (!grant.allows(call.command)) return std::unexpected(rejection::not_allowed(call.command));
    return CallRoute::Shell;
}

}  // namespace zumi
