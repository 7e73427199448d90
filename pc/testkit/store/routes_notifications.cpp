// Notification list, read marks, the live event stream and the admin push.

#include "testkit/store/http_glue.hpp"

namespace zumi::testkit::store {

using httplib::Request;
using httplib::Response;

// Registers the notification list, the read marks, the event stream and the admin push route on
// the given server.
void add_notification_routes(httplib::Server& server, RouteContext& ctx) {
    StoreState& state = ctx.state;
    using Uid = const std::string&;

    server.Get("/api/v1/me/notifications",
               signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                   // limit and before are passed as raw strings, empty when absent; parsing and
                   // validation happen in StoreState::notifications.
                   send_result(res, state.notifications(uid, req.get_param_value("limit"),
                                                        req.get_param_value("before")));
               }));
    server.Post("/api/v1/me/notifications/read",
                signed_in(state, [&](Uid uid, const Request& req, Response& res) {
                    send_result(res, state.mark_read(uid, body_json(req)));
                }));
    server.Get(
        "/api/v1/me/notifications/stream",
        signed_in(state, [&](Uid uid, const Request& req, Response& res) {
            // The bearer token is given to the subscription so that logout, which calls
            // events_.close_token, can end the streams opened with that token.
            auto subscriber = state.events().subscribe(uid, bearer_token(req));
            const auto keepalive = ctx.options.keepalive;
            res.set_header("Cache-Control", "no-store");
            res.set_chunked_content_provider(
                "text/event-stream",
                [subscriber, keepalive](std::size_t, httplib::DataSink& sink) {
                    // next waits up to keepalive for an event. An empty result ends the stream
                    // with sink.done(), and any other text is written as one chunk.
                    const std::string text = subscriber->next(keepalive);
                    if (text.empty()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(text.data(), text.size());
                },
                [&events = state.events(), subscriber](bool) { events.unsubscribe(subscriber); });
        }));

    // Loopback only, like the whole server: {username, kind, data, push}.
    server.Post("/admin/notifications", [&](const Request& req, Response& res) {
        // A success is answered with 201 instead of the default status.
        send_result(res, state.push_notification(body_json(req)), 201);
    });
}

}  // namespace zumi::testkit::store
