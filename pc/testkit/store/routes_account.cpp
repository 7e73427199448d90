// Catalogue, accounts, Google sign-in, library, wishlist, play time and presence.

#include "testkit/store/http_glue.hpp"

namespace zumi::testkit::store {

using httplib::Request;
using httplib::Response;

// The handlers keep referring to the StoreState behind ctx, which must outlive the server.
void add_account_routes(httplib::Server& server, RouteContext& ctx) {
    StoreState& state = ctx.state;

    // The catalogue needs no token.
    server.Get("/api/v1/games",
               [&](const Request&, Response& res) { send_json(res, 200, state.catalog()); });

    server.Post("/api/v1/auth/register", [&](const Request& req, Response& res) {
        // A successful registration answers 201 rather than the default 200.
        send_result(res, state.register_account(body_json(req)), 201);
    });
    server.Post("/api/v1/auth/login", [&](const Request& req, Response& res) {
        send_result(res, state.login(body_json(req)));
    });
    server.Post("/api/v1/auth/logout",
                signed_in(state, [&](const std::string&, const Request& req, Response& res) {
                    // Revokes only the token this request was sent with, and answers 204 after
                    // signed_in has accepted it.
                    state.logout(bearer_token(req));
                    res.status = 204;
                }));
    server.Get("/api/v1/me",
               signed_in(state, [&](const std::string& uid, const Request&, Response& res) {
                   send_result(res, state.me(uid));
               }));
    server.Post("/api/v1/me/resend-verification",
                signed_in(state, [&](const std::string& uid, const Request&, Response& res) {
                    send_result(res, state.resend_verification(uid));
                }));

    server.Get("/api/v1/auth/google/config",
               [&](const Request&, Response& res) { send_json(res, 200, state.google_config()); });
    // Stands in for Google's authorization page, which the browser opens.
    server.Get("/o/oauth2/v2/auth", [&](const Request& req, Response& res) {
        // httplib's query parameters arrive as a multimap, so authorize_google can refuse repeated
        // parameters.
        auto location = state.authorize_google(req.params);
        if (!location) {
            // Errors here are a plain-text page with the failure's status and code, not a JSON
            // body.
            res.status = location.error().status;
            res.set_content("Erreur d'autorisation : " + location.error().code + "\n",
                            "text/plain; charset=utf-8");
            return;
        }
        // On success, the browser is sent to the loopback redirect, carrying the state, code and
        // scope.
        res.set_redirect(*location, 302);
    });
    server.Post("/api/v1/auth/google", [&](const Request& req, Response& res) {
        // The code exchange takes no bearer token; the code and verifier in the body stand in for
        // it.
        send_result(res, state.exchange_google(body_json(req)));
    });

    server.Get("/api/v1/me/library",
               signed_in(state, [&](const std::string& uid, const Request&, Response& res) {
                   send_json(res, 200, state.library(uid));
               }));
    server.Post("/api/v1/me/library",
                signed_in(state, [&](const std::string& uid, const Request& req, Response& res) {
                    send_result(res, state.acquire(uid, body_json(req)));
                }));
    server.Post("/api/v1/me/wishlist",
                signed_in(state, [&](const std::string& uid, const Request& req, Response& res) {
                    send_result(res, state.wishlist_sync(uid, body_json(req)));
                }));
    server.Put(R"(/api/v1/me/wishlist/([^/]*))",
               signed_in(state, [&](const std::string& uid, const Request& req, Response& res) {
                   // The slug is the path segment after "wishlist/". [^/]* also matches an empty
                   // one. PUT calls wish with true and DELETE with false.
                   send_result(res, state.wish(uid, req.matches[1], true));
               }));
    server.Delete(R"(/api/v1/me/wishlist/([^/]*))",
                  signed_in(state, [&](const std::string& uid, const Request& req, Response& res) {
                      send_result(res, state.wish(uid, req.matches[1], false));
                  }));
    server.Post("/api/v1/me/playtime",
                signed_in(state, [&](const std::string& uid, const Request& req, Response& res) {
                    // Play time is sent as a JSON body and the result goes back through
                    // send_result.
                    send_result(res, state.record_playtime(uid, body_json(req)));
                }));

    server.Put("/api/v1/me/presence",
               signed_in(state, [&](const std::string& uid, const Request& req, Response& res) {
                   // update_presence returns no value, so success is an empty 204.
                   send_result(res, state.update_presence(uid, body_json(req)));
               }));
    server.Delete(R"(/api/v1/me/presence/([^/]+))",
                  signed_in(state, [&](const std::string& uid, const Request& req, Response& res) {
                      // Always 204, even for a source that had no presence. The pattern requires a
                      // non-empty source segment.
                      state.withdraw_presence(uid, req.matches[1]);
                      res.status = 204;
                  }));
}

}  // namespace zumi::testkit::store
