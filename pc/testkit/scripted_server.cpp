/*
 * Runs the scripted server: a loopback listener, an acceptor thread, and one worker thread per
 * accepted connection. The acceptor hands each socket to serve. serve reads a request head and a
 * Content-Length body, records the request, gets a script from answer (once routes before on
 * routes, otherwise 404) and plays it. Routes, recorded requests, counters, open sockets and
 * workers sit under mutex_, and changed_ wakes waiters when a request arrives or a client closes.
 * Shutdown runs through stop_event_: the destructor sets stopping_, shuts down open sockets,
 * signals the eventfd and joins the threads.
 */
#include "testkit/scripted_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <stdexcept>

#include "testkit/connection.hpp"

namespace zumi::testkit {

namespace {

// This caps the bytes buffered while no complete head has arrived; past it the connection ends
// instead of the buffer growing further.
constexpr std::size_t kMaxRequestHead = 64 * 1024;

// Waits until `socket` is readable (or, with -1, only for the stop event or the time).
// True when the server is stopping.
bool wait_readable(int stop_event, int socket, int timeout_ms) {
    // With socket -1 only the stop event is polled. The result reflects only the stop event, so a
    // timeout, a poll error or a readable socket all give false.
    pollfd fds[2] = {{stop_event, POLLIN, 0}, {socket, POLLIN, 0}};
    ::poll(fds, socket >= 0 ? 2 : 1, timeout_ms);
    return (fds[0].revents & POLLIN) != 0;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Parses "METHOD target HTTP/1.1\r\nName: value\r\n...\r\n\r\n"; false when malformed.
bool parse_head(std::string_view head, RecordedRequest& request) {
    // The request line is split at its first and last space, so "GET /a b HTTP/1.1" yields target
    // "/a b". The version word is not checked.
    auto line_end = head.find("\r\n");
    std::string_view line = head.substr(0, line_end);
    auto first = line.find(' ');
    auto last = line.rfind(' ');
    if (first == std::string_view::npos || last <= first) return false;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, last - first - 1);
    // The caller passes the head including the CRLF after the last header line, so the request
    // line always ends in CRLF here.
    head.remove_prefix(line_end + 2);
    while (!head.empty()) {
        line_end = head.find("\r\n");
        line = head.substr(0, line_end);
        // A final line without CRLF consumes the rest of the text. An empty line ends the headers,
        // and any header line without a colon fails the whole parse.
        head.remove_prefix(line_end == std::string_view::npos ? head.size() : line_end + 2);
        if (line.empty()) break;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        request.headers.push_back(
            {std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1)))});
    }
    return true;
}

}  // namespace

ScriptedServer::ScriptedServer(Options options) : options_(options) {
    std::signal(SIGPIPE, SIG_IGN);
    if (options_.tls) tls_ = std::make_unique<TlsContext>();
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    stop_event_ = ::eventfd(0, EFD_CLOEXEC);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0, so the kernel picks an ephemeral port, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || stop_event_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("scripted server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The acceptor starts last, once port_ and tls_ are set.
    acceptor_ = std::thread([this] { accept_loop(); });
}

ScriptedServer::~ScriptedServer() {
    {
        // stopping_ is set under the lock, so the acceptor closes any socket it accepts after this
        // point instead of serving it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // shutdown, not close: the Connections still own their descriptors, but blocked reads and
        // writes return.
        for (int socket : open_sockets_) ::shutdown(socket, SHUT_RDWR);
    }
    std::uint64_t one = 1;
    // This wakes every poll on stop_event_: the acceptor, pauses, gate waits and stalls.
    [[maybe_unused]] auto written = ::write(stop_event_, &one, sizeof one);
    acceptor_.join();
    // The acceptor has been joined, so workers_ can no longer grow.
    for (std::thread& worker : workers_) worker.join();
    ::close(listener_);
    ::close(stop_event_);
}

std::string ScriptedServer::url(std::string_view path) const {
    std::string url = options_.tls ? "https" : "http";
    url += "://127.0.0.1:" + std::to_string(port_);
    url += path;
    return url;
}

void ScriptedServer::on(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_.push_back({std::move(method), std::move(path), std::move(handler)});
}

void ScriptedServer::on(std::string method, std::string path, Script script) {
    on(std::move(method), std::move(path), [script](const RecordedRequest&) { return script; });
}

void ScriptedServer::once(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    once_.push_back({std::move(method), std::move(path), std::move(handler)});
}

void ScriptedServer::once(std::string method, std::string path, Script script) {
    once(std::move(method), std::move(path), [script](const RecordedRequest&) { return script; });
}

void ScriptedServer::redirect_chain(std::string_view first, int hops, std::string_view target) {
    // For hops 3, first "/hop" and target "/x", the chain is /hop/0 to /hop/1 to /hop/2 to the
    // absolute URL of /x. A hops value of 0 registers nothing.
    for (int hop = 0; hop < hops; ++hop) {
        std::string next = hop + 1 < hops ? std::string(first) + "/" + std::to_string(hop + 1)
                                          : std::string(target);
        // Targets starting with '/' become absolute URLs on this server; any other target is used
        // as given.
        if (next.starts_with("/")) next = url(next);
        on("*", std::string(first) + "/" + std::to_string(hop), redirect(302, next));
    }
}

std::vector<RecordedRequest> ScriptedServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Returns true at once when enough requests are already recorded; serve notifies after each
    // push.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

std::size_t ScriptedServer::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool ScriptedServer::wait_for_client_closes(std::size_t count,
                                            std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return client_closes_ >= count; });
}

void ScriptedServer::note_client_close() {
    std::lock_guard lock(mutex_);
    // Closes seen during teardown are not counted.
    if (stopping_) return;
    ++client_closes_;
    changed_.notify_all();
}

void ScriptedServer::accept_loop() {
    for (;;) {
        if (wait_readable(stop_event_, listener_, -1)) return;
        int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept just loops back to wait again.
        if (socket < 0) continue;
        int one = 1;  // scripted pieces go out as they are written
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(socket);
            return;
        }
        open_sockets_.push_back(socket);
        // Connection indexes count from 0 in accept order and are stamped on each request.
        std::size_t index = connections_++;
        auto connection = std::make_unique<Connection>(socket, tls_ ? tls_->context : nullptr);
        // The worker thread owns the Connection, which is destroyed when serve returns.
        workers_.emplace_back([this, index, connection = std::move(connection)]() mutable {
            serve(std::move(connection), index);
        });
    }
}

void ScriptedServer::serve(std::unique_ptr<Connection> connection, std::size_t index) {
    std::string received;
    bool client_closed = false;
    // A failed TLS handshake skips the loop and ends the connection without counting a client
    // close.
    bool keep_open = connection->handshake();
    while (keep_open) {
        // One request head, then its body by Content-Length.
        std::size_t head_end;
        // Bytes after the blank line stay in received and become the start of the next pipelined
        // request.
        while ((head_end = received.find("\r\n\r\n")) == std::string::npos) {
            char buffer[16 * 1024];
            long got = connection->read(buffer, sizeof buffer);
            if (got <= 0 || received.size() > kMaxRequestHead) {
                // Only a read of 0 counts as a client close. Errors and heads that are too large
                // end the connection silently.
                client_closed = got == 0;
                keep_open = false;
                break;
            }
            received.append(buffer, static_cast<std::size_t>(got));
        }
        if (!keep_open) break;
        RecordedRequest request;
        request.arrived = std::chrono::steady_clock::now();
        request.connection = index;
        // A malformed head ends the connection with nothing recorded and no answer sent.
        if (!parse_head(std::string_view(received).substr(0, head_end + 2), request)) break;
        received.erase(0, head_end + 4);
        std::size_t length = 0;
        if (auto declared = request.header("Content-Length")) {
            // A Content-Length that cannot be parsed leaves the length at 0, so any body bytes are
            // read as the next head.
            std::from_chars(declared->data(), declared->data() + declared->size(), length);
        }
        while (received.size() < length) {
            char buffer[16 * 1024];
            long got = connection->read(buffer, sizeof buffer);
            if (got <= 0) {
                keep_open = false;
                break;
            }
            received.append(buffer, static_cast<std::size_t>(got));
        }
        if (!keep_open) break;
        request.body = received.substr(0, length);
        received.erase(0, length);

        // The handler runs before the request shows up in requests().
        Script script = answer(request);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            changed_.notify_all();
        }
        // The optional compares unequal when the header is missing, so the connection stays open;
        // the value match is exact, so "Close" keeps it open.
        keep_open = play(*connection, script) && request.header("Connection") != "close";
    }
    end(*connection, false);
    // This is counted after end, so a waiter sees it only once the socket is closed.
    if (client_closed) note_client_close();
}

void ScriptedServer::end(Connection& connection, bool abortive) {
    if (connection.closed()) return;
    {
        std::lock_guard lock(mutex_);
        // The socket leaves open_sockets_ before it is closed, so the destructor never shuts down
        // a descriptor number the system may have reused.
        std::erase(open_sockets_, connection.socket());
    }
    connection.close(abortive);
}

Script ScriptedServer::answer(const RecordedRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        auto matches = [&](const Route& route) {
            return (route.method == "*" || route.method == request.method) &&
                   route.path == request.path();
        };
        // A once route is consumed: its handler is moved out and its entry erased, so it answers a
        // single request, and earlier registrations go first.
        if (auto found = std::ranges::find_if(once_, matches); found != once_.end()) {
            handler = std::move(found->handler);
            once_.erase(found);
        } else if (auto route = std::ranges::find_if(routes_, matches); route != routes_.end()) {
            // Copied, because on routes answer repeatedly.
            handler = route->handler;
        }
    }
    // The handler is called after the lock is released, so it may call on or once without
    // deadlocking.
    return handler ? handler(request) : reply(404);
}

bool ScriptedServer::play(Connection& connection, const Script& script) {
    using Kind = Script::Step::Kind;
    for (const Script::Step& step : script.steps()) {
        switch (step.kind) {
            case Kind::send:
                if (!connection.write(step.bytes)) {
                    note_client_close();
                    return false;
                }
                break;
            case Kind::pause:
                // A pause is a poll on the stop event alone, which the destructor can end early.
                if (wait_readable(stop_event_, -1, static_cast<int>(step.duration.count()))) {
                    return false;
                }
                break;
            case Kind::wait:
                // An opened gate stays readable, so later waits on the same gate pass at once.
                if (wait_readable(stop_event_, step.gate->descriptor(), -1)) return false;
                break;
            case Kind::stall:
                // Until the client goes (its bytes are read and dropped) or the server stops.
                for (;;) {
                    // Client bytes, including any pipelined requests, are read and thrown away.
                    if (wait_readable(stop_event_, connection.socket(), -1)) return false;
                    char buffer[4096];
                    if (connection.read(buffer, sizeof buffer) <= 0) {
                        note_client_close();
                        return false;
                    }
                }
            case Kind::close:
            case Kind::reset:
                // The final end in serve then does nothing, because the connection is already
                // closed.
                end(connection, step.kind == Kind::reset);
                return false;
            case Kind::endless:
                // Only a failed write ends the loop, whether the client left or the destructor
                // shut the socket; in the second case note_client_close ignores it.
                while (connection.write(step.bytes)) {
                }
                note_client_close();
                return false;
        }
    }
    // Returning true lets serve read the next request on the same connection.
    return true;
}

}  // namespace zumi::testkit
