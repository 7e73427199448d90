#include "client/src/social/presence_offline.hpp"

#include "client/src/api/api_client.hpp"

namespace zumi {

void presence_offline(const http::HttpClient& client, const std::string& token,
                      std::chrono::milliseconds bound) {
    // The bound covers the whole exchange, so it is the race against the timer.
    (void)api_request_status(client, token, http::Method::del, kPresencePcPath, {}, bound);
}

}  // namespace zumi
