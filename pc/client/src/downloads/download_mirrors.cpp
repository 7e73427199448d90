/*
 * Remembers, per server, when a download address last failed, in one process-wide map under a
 * mutex. Jobs ask it to order their addresses with recently failed servers last, and report each
 * failed attempt back to it.
 */
#include "client/src/downloads/download_mirrors.hpp"

namespace zumi {

std::string mirror_key(std::string_view url) {
    const auto first = url.find('/');
    if (first == std::string_view::npos) return std::string(url);
    const auto second = url.find('/', first + 1);
    if (second == std::string_view::npos) return std::string(url);
    const auto third = url.find('/', second + 1);
    return std::string(url.substr(
        second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1));
}

MirrorFailures& MirrorFailures::shared() {
    static MirrorFailures failures;
    return failures;
}

void MirrorFailures::record_failure(std::string_view url, Clock::time_point when) {
    const std::lock_guard lock(mutex_);
    // Only the latest failure per key is kept.
    last_failure_.insert_or_assign(mirror_key(url), when);
}

std::vector<std::string> MirrorFailures::order(const std::vector<std::string>& urls,
                                               Clock::time_point now) const {
    std::vector<std::string> fresh;
    std::vector<std::string> failed;
    {
        const std::lock_guard lock(mutex_);
        for (const std::string& url : urls) {
            const auto found = last_failure_.find(mirror_key(url));
            // The age is truncated to whole seconds: 3599.9 s counts as 3599, which is still
            // recent.
            const bool recent =
                found != last_failure_.end() && std::chrono::duration_cast<std::chrono::seconds>(
                                                    now - found->second) < kMirrorFailureMemory;
            (recent ? failed : fresh).push_back(url);
        }
    }
    // Both groups keep their input order, and failed ones are tried rather than dropped.
    fresh.insert(fresh.end(), failed.begin(), failed.end());
    return fresh;
}

}  // namespace zumi
