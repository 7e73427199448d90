#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for tests, on an ephemeral port.
//
//   using namespace zumi::testkit;
//   ScriptedServer server;                              // or ScriptedServer({.tls = true}):
//                                                       // HTTPS with a self-signed certificate
//   server.on("GET", "/api/v1/me", reply(200, R"({"id":1})"));          // every such request
//   server.once("POST", "/api/v1/auth/login", reply(500, "<html>"));    // the next one only
//   server.on("GET", "/slow", Script().pause(50ms).head(200, {{"Content-Length", "4"}})
//                                     .send("nu").pause(50ms).send("ll"));
//   server.on("GET", "/cut", Script().head(200, {{"Content-Length", "9"}}).send("abc").close());
//   auto gate = std::make_shared<Gate>();              // the rest once the test opens the gate
//   server.on("GET", "/held", Script().head(200, {{"Content-Length", "4"}}).send("nu")
//                                     .wait(gate).send("ll"));
//   server.on("GET", "/game.zip", serve_bytes(archive, RangeMode::ignore));
//   server.on("GET", "/stream", event_stream().chunk("data: {}\n\n").pause(20ms)
//                                             .chunk(": ping\n\n").stall());
//   server.redirect_chain("/hop", 11, "/api/v1/me");    // /hop/0 -> ... -> /hop/10 -> target
//
//   ... the code under test talks to server.url("/api/v1/me") ...
//
//   server.requests()[0].header("Authorization");       // what arrived, in order
//   server.requests()[1].connection;                    // which connection carried it
//
// Matching: `once` scripts first (in the order given), then `on` routes; the method "*" matches
// any method; the path is compared exactly, without the query. Anything else gets an empty 404.
// Scripts are lists of steps (see script.hpp): exact bytes, pauses, gates, stalls, early close or
// reset, endless bodies. A handler may look at the request first (`serve_bytes` does, for Range).
// A request with "Connection: close" ends its connection after the script. Each connection has
// its own thread; the destructor stops everything at once.
// The server ignores SIGPIPE for the whole process (a client may go at any moment).

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testkit/script.hpp"

namespace zumi::testkit {

class ScriptedServer {
  public:
    struct Options {
        bool tls = false;
    };

    ScriptedServer() : ScriptedServer(Options{}) {}
    explicit ScriptedServer(Options options);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" (https in TLS mode) followed by `path`.
    std::string url(std::string_view path = "") const;

    void on(std::string method, std::string path, Handler handler);
    void on(std::string method, std::string path, Script script);
    void once(std::string method, std::string path, Handler handler);
    void once(std::string method, std::string path, Script script);
    // `first`/0 ... `first`/(hops-1), each redirecting (302) to the next, the last to `target`
    // (a path on this server or a whole URL).
    void redirect_chain(std::string_view first, int hops, std::string_view target);

    std::vector<RecordedRequest> requests() const;
    // Waits until at least `count` requests have arrived; false when the time ran out.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Connections accepted so far.
    std::size_t connections() const;
    // Waits until the clients have closed at least `count` connections.
    bool wait_for_client_closes(std::size_t count, std::chrono::milliseconds timeout) const;

    class Connection;  // one accepted connection (plain or TLS)

  private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
    };

    void accept_loop();
    void serve(std::unique_ptr<Connection> connection, std::size_t index);
    Script answer(const RecordedRequest& request);
    // Plays the script; false when the connection must end.
    bool play(Connection& connection, const Script& script);
    void note_client_close();
    void end(Connection& connection, bool abortive);

    Options options_;
    int listener_ = -1;
    int stop_event_ = -1;  // eventfd, readable once the server stops
    std::uint16_t port_ = 0;
    struct TlsContext;
    std::unique_ptr<TlsContext> tls_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Route> routes_;
    std::vector<Route> once_;
    std::vector<RecordedRequest> requests_;
    std::size_t connections_ = 0;
    std::size_t client_closes_ = 0;
    std::vector<int> open_sockets_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    std::thread acceptor_;
};

}  // namespace zumi::testkit
