#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/src/downloads/download_mirrors.hpp"
#include "client/src/downloads/download_throttle.hpp"

namespace zumi {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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

// A clock that always reads `t`.
MonotonicClock at(Clock::time_point t) {
    return [t] { return t; };
}

TEST(Throttle, UnlimitedTakesTheWholeChunkWithoutTouchingTheBucket) {
    Guarded<RateBucket> bucket;
    bucket.value = {.rate_bps = 0, .tokens = 3.0, .last_refill = Clock::now()};
    const auto piece = take_piece(bucket, 123456);
    EXPECT_EQ(std::get<ThrottlePiece>(piece).bytes, 123456u);
    EXPECT_EQ(bucket.value.tokens, 3.0);
}

TEST(Throttle, PiecesAreAQuarterOfTheBurstCap) {
    struct Case {
        std::uint64_t rate;
        std::uint64_t cap;
        std::uint64_t piece;
    };
    for (const Case c : {Case{100'000, 5'000, 1'250}, Case{50'000'000, 2'500'000, 625'000},
                         Case{10, 1, 1}, Case{20, 1, 1}, Case{1, 1, 1}}) {
        EXPECT_EQ(burst_cap(c.rate), c.cap);
        const auto start = Clock::now();
        Guarded<RateBucket> bucket;
        bucket.value = {.rate_bps = c.rate, .tokens = 0.0, .last_refill = start};
        // Long after: the bucket is full, but only up to the cap.
        const auto piece = take_piece(bucket, 1'000'000'000, at(start + 10s));
        EXPECT_EQ(std::get<ThrottlePiece>(piece).bytes, c.piece) << c.rate;
        EXPECT_EQ(bucket.value.tokens, static_cast<double>(c.cap - c.piece)) << c.rate;
    }
}

TEST(Throttle, EmptyBucketSaysHowLongToWait) {
    const auto start = Clock::now();
    Guarded<RateBucket> bucket;
    bucket.value = {.rate_bps = 100'000, .tokens = 0.0, .last_refill = start};
    // 10 ms gave 1,000 bytes; a piece is 1,250: 2.5 ms more.
    const auto wait = take_piece(bucket, 8'000, at(start + 10ms));
    EXPECT_EQ(std::get<ThrottleWait>(wait).duration, 2500us);
    EXPECT_DOUBLE_EQ(bucket.value.tokens, 1000.0);
    // A short rest of a chunk is taken whole once enough tokens are there.
    const auto small = take_piece(bucket, 700, at(start + 10ms));
    EXPECT_EQ(std::get<ThrottlePiece>(small).bytes, 700u);
    EXPECT_DOUBLE_EQ(bucket.value.tokens, 300.0);
    // A clock that reads earlier than the last refill adds nothing, and the next reading is
    // counted from the latest refill, not from the earlier reading.
    const auto again = take_piece(bucket, 8'000, at(start));
    EXPECT_EQ(std::get<ThrottleWait>(again).duration, 9500us);
    EXPECT_DOUBLE_EQ(bucket.value.tokens, 300.0);
    EXPECT_EQ(bucket.value.last_refill, start + 10ms);
}

// Jobs against a fake clock, sharing one bucket: each writes `bytes` bytes in chunks of `chunk`
// bytes, each piece's write lasting `write`, each sleep ending `late` after the time asked. The
// rate they reach together.
struct Scenario {
    std::uint64_t rate;
    std::size_t chunk;
    std::chrono::microseconds write;
    std::chrono::microseconds late;
};
double simulated_rate(const Scenario& s, std::uint64_t bytes, std::size_t jobs = 1) {
    const auto start = Clock::now();
    Clock::time_point now = start;
    Guarded<RateBucket> bucket;
    bucket.value = {.rate_bps = s.rate, .tokens = 0.0, .last_refill = start};
    const MonotonicClock clock = [&] { return now; };
    struct Job {
        Clock::time_point ready;  // when it next asks the bucket or ends its write
        std::uint64_t done = 0;
        std::size_t rest = 0;  // of the chunk in hand; 0 between chunks
    };
    std::vector<Job> all(jobs, Job{.ready = start});
    const auto finished = [&](const Job& j) { return j.rest == 0 && j.done >= bytes; };
    for (;;) {
        // The unfinished job whose turn comes first acts.
        const auto turn = [&](const Job& j) {
            return finished(j) ? Clock::time_point::max() : j.ready;
        };
        Job& job = *std::ranges::min_element(all, {}, turn);
        if (finished(job)) break;
        now = job.ready;
        if (job.rest == 0) job.rest = s.chunk;
        const ThrottleAnswer answer = take_piece(bucket, job.rest, clock);
        if (const auto* wait = std::get_if<ThrottleWait>(&answer)) {
            job.ready = now + wait->duration + s.late;
            continue;
        }
        const std::size_t piece = std::get<ThrottlePiece>(answer).bytes;
        job.ready = now + s.write;
        job.rest -= piece;
        job.done += piece;
    }
    const Clock::time_point end = std::ranges::max_element(all, {}, &Job::ready)->ready;
    return static_cast<double>(bytes * jobs) / std::chrono::duration<double>(end - start).count();
}

// Whatever the bucket gains beyond its cap is lost. With pieces as large as the cap, a job that
// slept until the bucket was full lost every late wake-up and every write that outlasted the
// cap's 50 ms: 5 MB/s fell 9 % short with 5 ms late wake-ups. Jobs side by side keep it together.
TEST(Throttle, KeepsTheLimitDespiteLateWakeUpsAndSlowWrites) {
    const Scenario scenarios[] = {
        {1'000'000, 256 * 1024, 50us, 2ms},      {5'000'000, 4 << 20, 200us, 5ms},
        {5'000'000, 16 * 1024, 10us, 8ms},       {20'000'000, 4 << 20, 3ms, 5ms},
        {50'000'000, 4 << 20, 10ms, 3ms},        {50'000'000, 1 << 20, 6ms, 10ms},
        {100'000'000, 4 << 20, 10ms, 10ms},      {100'000'000, 256 * 1024, 2ms, 1ms},
    };
    for (const Scenario& s : scenarios) {
        for (const std::size_t jobs : {1, 2, 3}) {
            const double rate = simulated_rate(s, 20 * s.rate / jobs, jobs);
            EXPECT_NEAR(rate / static_cast<double>(s.rate), 1.0, 0.03)
                << jobs << " job(s) sharing " << s.rate << " B/s, chunk " << s.chunk << ", write "
                << s.write.count() << " us, late " << s.late.count() << " us";
        }
    }
}

}  // namespace
}  // namespace zumi
