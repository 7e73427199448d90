#pragma once
// Withdrawing the user's presence on this computer, at sign-out and at exit: one request whose
// callers cannot wait long, so it gives up after a short bound whatever the network does.

#include <chrono>
#include <string_view>

#include "common/http/http_client.hpp"

namespace zumi {

inline constexpr std::string_view kPresencePcPath = "/api/v1/me/presence/pc";
inline constexpr std::chrono::milliseconds kPresenceOfflineBound = std::chrono::seconds(3);

// DELETE "/api/v1/me/presence/pc" with the token as bearer; returns when the answer came or the
// bound ran out (the request is then abandoned). Every outcome is dropped.
void presence_offline(const http::HttpClient& client, const std::string& token,
                      std::chrono::milliseconds bound = kPresenceOfflineBound);

}  // namespace zumi
