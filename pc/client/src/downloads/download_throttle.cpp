/*
 * Shares one token bucket among all downloads. Each call refills the bucket for the time elapsed,
 * up to the cap, then either grants up to `largest_piece` bytes or answers with the time until
 * that many have accumulated.
 */
#include "client/src/downloads/download_throttle.hpp"

#include <algorithm>
#include <cmath>

namespace zumi {

std::uint64_t burst_cap(std::uint64_t rate_bps) {
    return std::max<std::uint64_t>(rate_bps / 20, 1);
}

std::uint64_t largest_piece(std::uint64_t rate_bps) {
    // At 1,000,000 B/s the cap is 50,000 bytes and a piece at most 12,500. At 10 B/s the cap is 1,
    // and so is the piece.
    return std::max<std::uint64_t>(burst_cap(rate_bps) / kCapShareOfPiece, 1);
}

ThrottleAnswer take_piece(Guarded<RateBucket>& bucket, std::size_t rest,
                          const MonotonicClock& clock) {
    const std::lock_guard lock(bucket.mutex);
    RateBucket& b = bucket.value;
    // Without a limit the whole rest is granted at once and the clock is not read.
    if (b.rate_bps == 0) return ThrottlePiece{rest};

    // Read under the lock, so that jobs refill the bucket in the order of their clock readings.
    const auto now = clock();
    const auto cap = static_cast<double>(burst_cap(b.rate_bps));
    const double elapsed =
        now > b.last_refill ? std::chrono::duration<double>(now - b.last_refill).count() : 0.0;
    b.tokens = std::min(b.tokens + elapsed * static_cast<double>(b.rate_bps), cap);
    b.last_refill = std::max(b.last_refill, now);

    const auto wanted = std::min<std::uint64_t>(rest, largest_piece(b.rate_bps));
    if (b.tokens >= static_cast<double>(wanted)) {
        b.tokens -= static_cast<double>(wanted);
        return ThrottlePiece{static_cast<std::size_t>(wanted)};
    }
    // With 12,500 wanted, 2,500 tokens and 1,000,000 B/s, the wait is 0.01 s, that is 10,000,000
    // ns; no tokens are taken until a later call.
    const double seconds =
        (static_cast<double>(wanted) - b.tokens) / static_cast<double>(b.rate_bps);
    return ThrottleWait{std::chrono::nanoseconds(std::llround(seconds * 1e9))};
}

}  // namespace zumi
