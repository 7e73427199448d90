#pragma once
// Admission of the page's calls. A call is accepted only from the app page in the top frame of
// the granted window: the page's transport signs each call with its window's secret token (no
// other frame or origin can read it), the view must show the app origin, and the window's label
// must be the grant's. Shell commands must also be in the grant.

#include <expected>
#include <string>
#include <string_view>

#include "shell/grant.hpp"
#include "shell/invocation.hpp"

namespace zumi {

struct PageCall {
    std::string command;
    Json args;  // always an object
    std::string token;
};

// Reads a call as the transport sends it: {"token", "cmd", "args"}; the failure is a rejection
// text.
std::expected<PageCall, std::string> parse_page_call(std::string_view message);

struct Caller {
    std::string_view token;     // the window's secret
    std::string_view page_uri;  // the address the window's view shows
    std::string_view window_label;
};

enum class CallRoute { Application, Shell };

std::expected<CallRoute, std::string> admit_call(const PageCall& call, const Caller& caller,
                                                 const Grant& grant);

// Whether an address lies under the app origin.
bool is_app_address(std::string_view uri);

}  // namespace zumi
