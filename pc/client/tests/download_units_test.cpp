/*
 * Pins the mirror helpers and the throttle with fixed inputs and explicit clock times. The tests
 * cover mirror_key's host part, how MirrorFailures reorders addresses, and how take_piece splits a
 * chunk against a shared rate bucket.
 */
#include <gtest/gtest.h>

#include "client/src/download_mirrors.hpp"
#include "client/src/download_throttle.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The key is the text after "//" up to the next slash, kept as written with user, password, port
// and case. Without "//" the whole string is the key.
TEST(MirrorKey, IsTheServerPartOfTheAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/a/b.zip", "127.0.0.1:8080"},
        {"https://user:pw@Cdn.Example:443/x", "user:pw@Cdn.Example:443"},
        {"https://cdn.example", "cdn.example"},
        {"https://", ""},
        {"cdn.example/x", "cdn.example/x"},
        {"no-slash", "no-slash"},
    };
    for (const auto& [url, key] : cases) EXPECT_EQ(mirror_key(url), key) << url;
}

// One failure for host b, recorded on another path, sends both b addresses last in their own order
// while the failure is under 3600 s old. At 3600 s the input order returns.
TEST(MirrorOrder, RecentlyFailedHostsGoLast) {
    const std::vector<std::string> urls{"http://a/1", "http://b/1", "http://c/1", "http://b/2"};
    const auto now = Clock::now();
    struct Case {
        std::chrono::seconds ago;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {600s, {"http://a/1", "http://c/1", "http://b/1", "http://b/2"}},
        {3599s, {"http://a/1", "http://c/1", "http://b/1", "http://b/2"}},
        {3600s, urls},
        {7200s, urls},
    };
    for (const Case& c : cases) {
        MirrorFailures failures;
        failures.record_failure("http://b/other", now - c.ago);
        EXPECT_EQ(failures.order(urls, now), c.order) << c.ago.count();
    }
}

TEST(Throttle, UnlimitedTakesTheWholeChunkWithoutTouchingTheBucket) {
    Guarded<RateBucket> bucket;
    bucket.value = {.rate_bps = 0, .tokens = 3.0, .last_refill = Clock::now()};
    const auto piece = take_piece(bucket, 123456);
    EXPECT_EQ(std::get<ThrottlePiece>(piece).bytes, 123456u);
    EXPECT_EQ(bucket.value.tokens, 3.0);
}

// In these cases the cap is a twentieth of the rate with a floor of one byte: 100000 gives 5000,
// and 10 gives 1, not 0. After 10 s the bucket would hold far more, yet the piece is only the cap
// and no tokens remain.
TEST(Throttle, PiecesNeverExceedTheBurstCap) {
    struct Case {
        std::uint64_t rate;
        std::uint64_t cap;
    };
    for (const Case c : {Case{100'000, 5'000}, Case{10, 1}, Case{20, 1}, Case{1, 1}}) {
        EXPECT_EQ(burst_cap(c.rate), c.cap);
        const auto start = Clock::now();
        Guarded<RateBucket> bucket;
        bucket.value = {.rate_bps = c.rate, .tokens = 0.0, .last_refill = start};
        // Long after: the bucket is full, but only up to the cap.
        const auto piece = take_piece(bucket, 1'000'000, start + 10s);
        EXPECT_EQ(std::get<ThrottlePiece>(piece).bytes, c.cap);
        EXPECT_EQ(bucket.value.tokens, 0.0);
    }
}

// At 100000 B/s, 10 ms gives 1000 tokens, and a piece wants min(8000, cap 5000), so the 4000 still
// missing take 40 ms. Taking 700 leaves 300. At an earlier time nothing is added, so the 4700
// still missing take 47 ms.
TEST(Throttle, EmptyBucketSaysHowLongToWait) {
    const auto start = Clock::now();
    Guarded<RateBucket> bucket;
    bucket.value = {.rate_bps = 100'000, .tokens = 0.0, .last_refill = start};
    // 10 ms gave 1,000 bytes; 5,000 wanted: 40 ms more.
    const auto wait = take_piece(bucket, 8'000, start + 10ms);
    EXPECT_EQ(std::get<ThrottleWait>(wait).duration, 40ms);
    EXPECT_DOUBLE_EQ(bucket.value.tokens, 1000.0);
    // A short rest of a chunk is taken whole once enough tokens are there.
    const auto small = take_piece(bucket, 700, start + 10ms);
    EXPECT_EQ(std::get<ThrottlePiece>(small).bytes, 700u);
    EXPECT_DOUBLE_EQ(bucket.value.tokens, 300.0);
    // A clock that reads earlier than the last refill adds nothing.
    const auto again = take_piece(bucket, 8'000, start);
    EXPECT_EQ(std::get<ThrottleWait>(again).duration, 47ms);
    EXPECT_DOUBLE_EQ(bucket.value.tokens, 300.0);
}

}  // namespace
}  // namespace zumi
