#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/facilities/opener.hpp"

namespace zumi::shell {

// Refuses what the real opener refuses, records what it would have opened, and can fail like a
// desktop without a browser.
class FakeOpener final : public Opener {
  public:
    void fail_with(std::string reason) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(reason);
    }

    std::expected<void, std::string> open_url(std::string_view url) override {
        if (!url_in_opener_scope(url)) return std::unexpected(std::string(kOpenerScopeRefusal));
        std::lock_guard lock(mutex_);
        if (failure_) return std::unexpected(*failure_);
        opened_.emplace_back(url);
        return {};
    }

    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<std::string> failure_;
    std::vector<std::string> opened_;
};

}  // namespace zumi::shell
