#pragma once
// An event sink that keeps the page events as "name payload" texts and lets a test wait for them.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "client/src/app/event_sink.hpp"
#include "common/runtime/tests/eventually.hpp"

namespace zumi::testing {

class WaitingSink : public EventSink {
  public:
    void emit(std::string_view event, std::string payload_json) override {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::string(event) + " " + payload_json);
        arrived_.notify_all();
    }
    bool wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, kPatience, [&] { return events_.size() >= count; });
    }
    std::vector<std::string> events() const {
        const std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> events_;
};

}  // namespace zumi::testing
