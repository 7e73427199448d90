#pragma once
// The shared bandwidth limit, as each download draws on it: a token bucket refilled at the
// limit's rate and capped at 50 ms worth of bytes, so the sum of all downloads keeps the limit.

#include <chrono>
#include <cstddef>
#include <variant>

#include "client/src/download_rate.hpp"

namespace zumi {

// Allowed to write this many bytes now.
struct ThrottlePiece {
    std::size_t bytes;
};
// Nothing allowed yet: sleep this long, then ask again.
struct ThrottleWait {
    std::chrono::nanoseconds duration;
};
using ThrottleAnswer = std::variant<ThrottlePiece, ThrottleWait>;

// The bucket's cap for a limit: a twentieth of a second's bytes, at least 1.
std::uint64_t burst_cap(std::uint64_t rate_bps);

// How much of the `rest` bytes of a chunk may be written now. Takes the bucket's lock only for
// the computation; the caller writes or sleeps after it returns.
ThrottleAnswer take_piece(
    Guarded<RateBucket>& bucket, std::size_t rest,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

}  // namespace zumi
