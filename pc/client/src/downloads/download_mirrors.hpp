#pragma once
// Which download addresses failed lately, so that a new job tries the others first.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

// A failed host stays "recently failed" this long.
inline constexpr std::chrono::seconds kMirrorFailureMemory{3600};

// The part of an address that names its server: the third field when the address is split at
// every "/" (host:port for scheme://host:port/path, user information and case kept); the whole
// address when it holds fewer than two "/".
std::string mirror_key(std::string_view url);

// The time of the last failed attempt per mirror key, shared by every job of the process. Never
// saved; entries are only overwritten by later failures.
class MirrorFailures {
  public:
    using Clock = std::chrono::steady_clock;

    // The one map of the process.
    static MirrorFailures& shared();

    void record_failure(std::string_view url, Clock::time_point when = Clock::now());

    // The addresses to try, in input order: first those whose server has not failed within the
    // last `kMirrorFailureMemory` (whole seconds), then the others.
    std::vector<std::string> order(const std::vector<std::string>& urls,
                                   Clock::time_point now = Clock::now()) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Clock::time_point, std::less<>> last_failure_;
};

}  // namespace zumi
