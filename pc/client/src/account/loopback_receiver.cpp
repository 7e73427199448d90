#include "client/src/account/loopback_receiver.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "client/src/account/loopback_receiver_text.hpp"

namespace zumi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBacklog = 128;
constexpr std::size_t kReadChunk = 8192;
// The longest single wait, so that a stop request is seen soon.
constexpr std::chrono::milliseconds kWaitSlice{200};

bool expired(Clock::time_point deadline, const std::stop_token& stop) {
    return stop.stop_requested() || Clock::now() >= deadline;
}

bool loopback_peer(const sockaddr_in& peer) {
    return peer.sin_family == AF_INET && (ntohl(peer.sin_addr.s_addr) >> 24) == 127;
}

// One accepted connection whose request line is still coming.
struct PendingRequest {
    UniqueFd connection;
    Clock::time_point read_deadline;
    std::string received{};
};

// Reads what has arrived. True when the request line is complete: up to and including the
// first line feed, or what came before the peer ended its stream or a read failed; at most
// kMaxRequestLine bytes.
bool read_more(PendingRequest& request) {
    char chunk[kReadChunk];
    while (true) {
        const std::size_t room = std::min(sizeof chunk, kMaxRequestLine - request.received.size());
        const ssize_t got = ::recv(request.connection.get(), chunk, room, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (got <= 0) return true;
        request.received.append(chunk, static_cast<std::size_t>(got));
        if (const std::size_t feed = request.received.find('\n'); feed != std::string::npos) {
            request.received.resize(feed + 1);
            return true;
        }
        if (request.received.size() >= kMaxRequestLine) return true;
    }
}

// Waits until the listener or a pending connection is readable, for at most one slice and
// never past the earliest deadline. The entries follow the listener, then `pending`, in order.
std::optional<std::vector<pollfd>> wait_readable(int listener,
                                                 const std::vector<PendingRequest>& pending,
                                                 Clock::time_point deadline) {
    std::vector<pollfd> entries{{.fd = listener, .events = POLLIN, .revents = 0}};
    for (const PendingRequest& request : pending) {
        entries.push_back({.fd = request.connection.get(), .events = POLLIN, .revents = 0});
        deadline = std::min(deadline, request.read_deadline);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const auto bound = std::clamp(left, std::chrono::milliseconds(0), kWaitSlice);
    if (::poll(entries.data(), entries.size(), static_cast<int>(bound.count())) < 0 &&
        errno != EINTR)
        return std::nullopt;
    return entries;
}

// Sends the whole answer (a failure is not retried) and ends the sending side. Request bytes
// already received but not read are dropped first, so that closing does not reset the
// connection before the browser has read the answer.
void answer_and_finish(int fd, std::string_view answer) {
    char discard[kReadChunk];
    while (::recv(fd, discard, sizeof discard, MSG_DONTWAIT) > 0) {
    }
    while (!answer.empty()) {
        const ssize_t sent = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) break;
        answer.remove_prefix(static_cast<std::size_t>(sent));
    }
    ::shutdown(fd, SHUT_WR);
}

}  // namespace

std::optional<LoopbackListener> LoopbackListener::open() {
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket) return std::nullopt;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.get(), kBacklog) != 0)
        return std::nullopt;
    socklen_t length = sizeof address;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return std::nullopt;
    return LoopbackListener(std::move(socket), ntohs(address.sin_port));
}

std::expected<GoogleCallback, ErrorCode> google_callback_receiver(LoopbackListener listener,
                                                                  Clock::duration deadline_after,
                                                                  std::stop_token stop) {
    const Clock::time_point deadline = Clock::now() + deadline_after;
    std::vector<PendingRequest> pending;
    while (true) {
        if (expired(deadline, stop)) return std::unexpected(Error::google_cancelled);
        const auto ready = wait_readable(listener.fd(), pending, deadline);
        if (!ready) return std::unexpected(Error::internal_error);

        // Request lines first: each connection is read as its bytes come, so a silent one
        // delays no other, and it is dropped unanswered when its own read time runs out.
        std::vector<PendingRequest> still_pending;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            PendingRequest& request = pending[i];
            const bool readable = ((*ready)[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
            if (!(readable && read_more(request))) {
                if (Clock::now() < request.read_deadline) {
                    still_pending.push_back(std::move(request));
                }
                continue;
            }
            const std::string_view query = request_line_query(request.received);
            const std::optional<std::string_view> code = query_param(query, "code");
            if (!code && !query_param(query, "error")) {
                answer_and_finish(request.connection.get(), kNotFoundAnswer);
                continue;
            }
            answer_and_finish(request.connection.get(), callback_answer(code.has_value()));
            const std::optional<std::string_view> state = query_param(query, "state");
            if (!code || !state) return std::unexpected(Error::google_cancelled);
            return GoogleCallback{decode_form_value(*code), std::string(*state)};
        }
        pending = std::move(still_pending);

        if (((*ready)[0].revents & POLLIN) == 0) continue;
        sockaddr_in peer{};
        socklen_t peer_length = sizeof peer;
        UniqueFd connection(::accept4(listener.fd(), reinterpret_cast<sockaddr*>(&peer),
                                      &peer_length, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!connection) {
            // The connection went away between the wake-up and the accept: wait for the next.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
                continue;
            return std::unexpected(Error::internal_error);
        }
        if (!loopback_peer(peer)) continue;
        if (pending.size() >= kMaxPendingRequests) pending.erase(pending.begin());
        pending.push_back({std::move(connection),
                           std::min(deadline, Clock::now() + kRequestLineTimeout)});
    }
}

}  // namespace zumi
