#pragma once
// The one-shot HTTP receiver on 127.0.0.1 to which the browser is sent back after Google's
// authorization page. It reads every open connection as its bytes come until a request carries
// `code` or `error`, or until its deadline.
//
// Safety: the listener is bound to 127.0.0.1 only, and a peer whose address is not a loopback
// address is dropped unanswered; a request line is read up to 16 KiB at most; the deadline
// bounds every wait, and each connection has its own shorter time to send its request line; at
// most kMaxPendingRequests connections are held at once, so a flood of local connections cannot
// use up the process's descriptors.

#include <chrono>
#include <expected>
#include <stop_token>
#include <string>

#include "client/src/api/api_client.hpp"
#include "common/files/unique_fd.hpp"

namespace zumi {

// How long the receiver waits for the browser's redirect.
inline constexpr std::chrono::seconds kGoogleReceiverDeadline{300};
// How long one connection may take to send its request line before it is dropped unanswered.
inline constexpr std::chrono::seconds kRequestLineTimeout{5};
// The longest request line read; what follows is not looked at.
inline constexpr std::size_t kMaxRequestLine = 16 * 1024;
// The most connections held while their request lines come; a new one beyond it drops the
// oldest unanswered, so that the browser's redirect, which comes last, still gets through.
inline constexpr std::size_t kMaxPendingRequests = 32;

// A TCP socket listening on 127.0.0.1 at a port chosen by the system (backlog 128).
class LoopbackListener {
  public:
    // None when the socket cannot be created, bound or put to listen, or its port read.
    static std::optional<LoopbackListener> open();

    int port() const { return port_; }
    int fd() const { return socket_.get(); }

  private:
    LoopbackListener(UniqueFd socket, int port) : socket_(std::move(socket)), port_(port) {}
    UniqueFd socket_;
    int port_ = 0;
};

// What the redirect brought: the code (decoded) and the state (as received).
struct GoogleCallback {
    std::string code;
    std::string state;
};

// Serves the listener until a request carries `code` or `error` and answers it with the
// success or cancellation page. Ends with the callback, "google_cancelled" (deadline passed,
// `stop` requested, an `error`, or a code without state) or "internal_error" (accepting
// failed). Closes every connection and the listener. Blocks its thread: run it on the
// blocking pool.
[[nodiscard]] std::expected<GoogleCallback, ErrorCode> google_callback_receiver(
    LoopbackListener listener,
    std::chrono::steady_clock::duration deadline = kGoogleReceiverDeadline,
    std::stop_token stop = {});

}  // namespace zumi
