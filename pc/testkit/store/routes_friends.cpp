// Friends, blocks, player search and invitations.

#include "testkit/store/http_glue.hpp"

namespace zumi::testkit::store {

using httplib::Request;
using httplib::Response;

void add_friends_routes(httplib::Server& server, RouteContext& ctx) {
    StoreState& state = ctx.state;
    auto authed = [&state](auto fn) {
        return [&state, fn](const Request& req, Response& res) {
            if (auto uid = signed_in_user(state, req, res)) fn(*uid, req, res);
        };
    };
    using Uid = const std::string&;

    server.Get("/api/v1/me/friends", authed([&](Uid uid, const Request&, Response& res) {
                   send_json(res, 200, state.friends_overview(uid));
               }));
    server.Post("/api/v1/me/friends", authed([&](Uid uid, const Request& req, Response& res) {
                    send_result(res, state.add_friend(uid, body_json(req)));
                }));
    server.Get("/api/v1/me/friends/suggestions",
               authed([&](Uid uid, const Request&, Response& res) {
                   send_json(res, 200, state.friend_suggestions(uid));
               }));
    server.Get("/api/v1/me/friends/invite", authed([&](Uid uid, const Request&, Response& res) {
                   send_json(res, 200, state.invite_code(uid, false));
               }));
    server.Post("/api/v1/me/friends/invite", authed([&](Uid uid, const Request&, Response& res) {
                    send_json(res, 200, state.invite_code(uid, true));
                }));
    server.Post(R"(/api/v1/me/friends/([^/]+)/accept)",
                authed([&](Uid uid, const Request& req, Response& res) {
                    send_result(res, state.accept_friend(uid, req.matches[1]));
                }));
    server.Delete(R"(/api/v1/me/friends/([^/]+))",
                  authed([&](Uid uid, const Request& req, Response& res) {
                      send_result(res, state.remove_friend(uid, req.matches[1]));
                  }));
    server.Put(R"(/api/v1/me/blocks/([^/]+))",
               authed([&](Uid uid, const Request& req, Response& res) {
                   send_result(res, state.block(uid, req.matches[1]));
               }));
    server.Delete(R"(/api/v1/me/blocks/([^/]+))",
                  authed([&](Uid uid, const Request& req, Response& res) {
                      send_result(res, state.unblock(uid, req.matches[1]));
                  }));
    server.Get("/api/v1/users/search", authed([&](Uid uid, const Request& req, Response& res) {
                   send_json(res, 200, state.search_users(uid, req.get_param_value("q")));
               }));
    server.Get(R"(/api/v1/invites/([^/]+))", authed([&](Uid, const Request& req, Response& res) {
                   send_result(res, state.invite_info(req.matches[1]));
               }));
    server.Post(R"(/api/v1/invites/([^/]+))",
                authed([&](Uid uid, const Request& req, Response& res) {
                    send_result(res, state.use_invite(uid, req.matches[1]));
                }));
}

}  // namespace zumi::testkit::store
