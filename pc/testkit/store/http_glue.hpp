#pragma once

// What every route shares: JSON answers, error bodies and the bearer-token check.

#include <httplib.h>

#include <optional>
#include <string>

#include "testkit/store/fake_store.hpp"
#include "testkit/store/stop_signal.hpp"

namespace zumi::testkit::store {

struct RouteContext {
    StoreState& state;
    const FakeStoreOptions& options;
    StopSignal& stopping;
};

void send_json(httplib::Response& res, int status, const Json& body);
void send_failure(httplib::Response& res, const ApiFailure& failure);
void send_result(httplib::Response& res, const Result<Json>& result, int status = 200);
void send_result(httplib::Response& res, const Result<void>& result);  // 204 on success

// The request body as JSON; anything unparsable becomes a value no operation accepts.
Json body_json(const httplib::Request& req);

// The token of an "Authorization: Bearer <token>" header, or empty.
std::string bearer_token(const httplib::Request& req);

// The signed-in user's id, or none after answering 401 {"code":"unauthorized"}.
std::optional<std::string> signed_in_user(StoreState& state, const httplib::Request& req,
                                          httplib::Response& res);

// A handler for requests that need the signed-in user: `fn(uid, req, res)` runs only for a
// valid bearer token; otherwise the 401 answer is sent.
template <class Fn>
httplib::Server::Handler signed_in(StoreState& state, Fn fn) {
    return [&state, fn](const httplib::Request& req, httplib::Response& res) {
        if (auto uid = signed_in_user(state, req, res)) fn(*uid, req, res);
    };
}

void add_account_routes(httplib::Server& server, RouteContext& ctx);
void add_friends_routes(httplib::Server& server, RouteContext& ctx);
void add_notification_routes(httplib::Server& server, RouteContext& ctx);
void add_archive_routes(httplib::Server& server, RouteContext& ctx);

}  // namespace zumi::testkit::store
