#pragma once
// The shared bandwidth limit, as each download draws on it: a token bucket refilled at the
// limit's rate and capped at 50 ms worth of bytes, so the sum of all downloads keeps the limit.
//
// A piece is at most a quarter of the cap. A job that waits for a piece sleeps until the bucket
// holds it, then writes it; whatever the bucket gains beyond the cap in the meantime is lost to
// every job. With pieces as large as the cap, each late wake-up and each write or read that
// outlasts the rest of the 50 ms was lost whole (a few milliseconds per piece on a busy machine,
// a quarter of the limit at 50 MB/s); the other three quarters of the cap now absorb them.

#include <chrono>
#include <cstddef>
#include <functional>
#include <variant>

#include "client/src/downloads/download_rate.hpp"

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

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

inline constexpr std::uint64_t kCapShareOfPiece = 4;

// The bucket's cap for a limit: a twentieth of a second's bytes, at least 1.
std::uint64_t burst_cap(std::uint64_t rate_bps);
// The largest piece under a limit: a quarter of the cap, at least 1 byte.
std::uint64_t largest_piece(std::uint64_t rate_bps);

// How much of the `rest` bytes of a chunk may be written now. Takes the bucket's lock only for
// the computation and reads `clock` under it; the caller writes or sleeps after it returns.
ThrottleAnswer take_piece(Guarded<RateBucket>& bucket, std::size_t rest,
                          const MonotonicClock& clock = std::chrono::steady_clock::now);

}  // namespace zumi
