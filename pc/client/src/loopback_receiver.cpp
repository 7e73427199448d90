#include "client/src/loopback_receiver.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "client/src/loopback_receiver_text.hpp"

namespace zumi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBacklog = 128;
constexpr std::size_t kReadChunk = 8192;
// The longest single wait, so that a stop request is seen soon.
constexpr std::chrono::milliseconds kWaitSlice{200};

enum class Wait { ready, idle, failed };

// Waits until `fd` is readable, for at most the time left and one slice.
Wait wait_readable(int fd, Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const auto bound = std::clamp(left, std::chrono::milliseconds(0), kWaitSlice);
    pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(bound.count()));
    if (ready > 0) return Wait::ready;
    if (ready == 0 || errno == EINTR) return Wait::idle;
    return Wait::failed;
}

bool expired(Clock::time_point deadline, const std::stop_token& stop) {
    return stop.stop_requested() || Clock::now() >= deadline;
}

bool loopback_peer(const sockaddr_in& peer) {
    return peer.sin_family == AF_INET && (ntohl(peer.sin_addr.s_addr) >> 24) == 127;
}

// The request line: up to and including the first line feed, or what came before the peer
// ended its stream or a read failed; at most kMaxRequestLine bytes. None when the deadline
// passed first.
std::optional<std::string> read_request_line(int fd, Clock::time_point deadline,
                                             const std::stop_token& stop) {
    std::string received;
    char chunk[kReadChunk];
    while (true) {
        if (expired(deadline, stop)) return std::nullopt;
        const Wait wait = wait_readable(fd, deadline);
        if (wait == Wait::failed) return received;
        if (wait == Wait::idle) continue;
        const std::size_t room = std::min(sizeof chunk, kMaxRequestLine - received.size());
        const ssize_t got = ::recv(fd, chunk, room, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) return received;
        received.append(chunk, static_cast<std::size_t>(got));
        if (const std::size_t feed = received.find('\n'); feed != std::string::npos) {
            received.resize(feed + 1);
            return received;
        }
        if (received.size() >= kMaxRequestLine) return received;
    }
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
    while (true) {
        if (expired(deadline, stop)) return std::unexpected(ErrorCode(kGoogleCancelled));
        const Wait wait = wait_readable(listener.fd(), deadline);
        if (wait == Wait::failed) return std::unexpected(ErrorCode(kInternalError));
        if (wait == Wait::idle) continue;

        sockaddr_in peer{};
        socklen_t peer_length = sizeof peer;
        UniqueFd connection(::accept4(listener.fd(), reinterpret_cast<sockaddr*>(&peer),
                                      &peer_length, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!connection) {
            // The connection went away between the wake-up and the accept: wait for the next.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
                continue;
            return std::unexpected(ErrorCode(kInternalError));
        }
        if (!loopback_peer(peer)) continue;

        const std::optional<std::string> line = read_request_line(connection.get(), deadline, stop);
        if (!line) return std::unexpected(ErrorCode(kGoogleCancelled));
        const std::string_view query = request_line_query(*line);
        const std::optional<std::string_view> code = query_param(query, "code");
        if (!code && !query_param(query, "error")) {
            answer_and_finish(connection.get(), kNotFoundAnswer);
            continue;
        }
        answer_and_finish(connection.get(), callback_answer(code.has_value()));
        const std::optional<std::string_view> state = query_param(query, "state");
        if (!code || !state) return std::unexpected(ErrorCode(kGoogleCancelled));
        return GoogleCallback{decode_form_value(*code), std::string(*state)};
    }
}

}  // namespace zumi
