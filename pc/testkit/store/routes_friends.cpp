// Friends, blocks, player search and invitations.

#include "testkit/store/http_glue.hpp"

namespace zumi::testkit::store {

using httplib::Request;
using httplib::Response;

// Each route is wrapped in signed_in and gets the caller's user id as uid. The handlers only
// forward path, query or body pieces to StoreState and send its answer.
void add_friends_routes(httplib::Server& server, RouteContext& ctx) {
    // The lambdas capture state by reference, so the StoreState must outlive the server.
    StoreState& state = ctx.state;
    using Uid = const std::string&;

    server.Get("/api/v1/me/friends", signed_in(state, [&](Uid uid, const Request&, Response& res) {
                   send_json(res, 200, state.friends_overview(uid));
               }));
    server.Post("/api/v1/me/friends",
                signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                    send_result(res, state.add_friend(uid, body_json(req)));
                }));
    server.Get("/api/v1/me/friends/suggestions",
               signed_in(state, [&](Uid uid, const Request&, Response& res) {
                   send_json(res, 200, state.friend_suggestions(uid));
               }));
    server.Get("/api/v1/me/friends/invite",
               signed_in(state, [&](Uid uid, const Request&, Response& res) {
                   // false reads the current invite code; the POST below passes true to renew it.
                   send_json(res, 200, state.invite_code(uid, false));
               }));
    server.Post("/api/v1/me/friends/invite",
                signed_in(state, [&](Uid uid, const Request&, Response& res) {
                    send_json(res, 200, state.invite_code(uid, true));
                }));
    server.Post(R"(/api/v1/me/friends/([^/]+)/accept)",
                signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                    // The path segment is the other player's user name, as the state methods take
                    // it.
                    send_result(res, state.accept_friend(uid, req.matches[1]));
                }));
    server.Delete(R"(/api/v1/me/friends/([^/]+))",
                  signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                      send_result(res, state.remove_friend(uid, req.matches[1]));
                  }));
    server.Put(R"(/api/v1/me/blocks/([^/]+))",
               signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                   // PUT and DELETE on the same path set and clear a block, so repeating either
                   // request targets the same state.
                   send_result(res, state.block(uid, req.matches[1]));
               }));
    server.Delete(R"(/api/v1/me/blocks/([^/]+))",
                  signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                      send_result(res, state.unblock(uid, req.matches[1]));
                  }));
    server.Get("/api/v1/users/search",
               signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                   // httplib gives an empty string when "q" is absent; that value goes to
                   // search_users unchanged.
                   send_json(res, 200, state.search_users(uid, req.get_param_value("q")));
               }));
    server.Get(R"(/api/v1/invites/([^/]+))",
               signed_in(state, [&](Uid, const Request& req, Response& res) {
                   send_result(res, state.invite_info(req.matches[1]));
               }));
    server.Post(R"(/api/v1/invites/([^/]+))",
                signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                    // The code comes from the path; the caller's uid is the one who redeems it.
                    send_result(res, state.use_invite(uid, req.matches[1]));
                }));
}

}  // namespace zumi::testkit::store
