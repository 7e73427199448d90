/*
 * Stores each emitted event name with its JSON payload under one mutex, so a test can read back,
 * in arrival order, what code on any thread emitted.
 */
#pragma once
// An event sink that keeps every event, for the tests.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "client/src/app/event_sink.hpp"

namespace zumi::testing {

class RecordingSink : public EventSink {
  public:
    void emit(std::string_view event, std::string payload_json) override {
        const std::lock_guard lock(mutex_);
        events_.emplace_back(std::string(event), std::move(payload_json));
    }
    std::vector<std::pair<std::string, std::string>> events() const {
        const std::lock_guard lock(mutex_);
        return events_;
    }
    // Goes through events(), so it takes the lock once for a copy and never holds mutex_ itself.
    std::vector<std::string> payloads() const {
        std::vector<std::string> result;
        for (const auto& event : events()) result.push_back(event.second);
        return result;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> events_;
};

}  // namespace zumi::testing
