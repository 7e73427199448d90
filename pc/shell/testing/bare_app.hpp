#pragma once
// An application without display or windows, for tests of commands and hooks: it holds managed
// states and facilities and carries invocations, but never runs a main loop.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app.hpp"
#include "shell/state_registry.hpp"

namespace zumi::testing {

class BareApp {
  public:
    BareApp();

    App& app() { return *app_; }
    // A desktop facility, as a builder would have registered it.
    template <class T>
    void facility(std::shared_ptr<T> value) {
        facilities_->add(std::move(value));
    }
    // The configuration the application would have been built with.
    void context(AppContext context);

  private:
    std::shared_ptr<StateRegistry> facilities_ = std::make_shared<StateRegistry>();
    std::unique_ptr<App> app_;
};

// The answer a call received: the resolved value or the rejection value, once.
class Answer final : public AnswerChannel {
  public:
    void resolve(Json value) override { settle(true, std::move(value)); }
    void resolve(JsonText value) override {
        {
            const std::lock_guard lock(mutex_);
            if (!value_) text_ = value.text();
        }
        settle(true, Json::parse(value.text()));
    }
    void reject(Json value) override { settle(false, std::move(value)); }

    bool settled() const {
        const std::lock_guard lock(mutex_);
        return value_.has_value();
    }
    // The answer's text when the command resolved with text it wrote itself.
    std::optional<std::string> text() const {
        const std::lock_guard lock(mutex_);
        return text_;
    }
    // Waits for the answer; none when it did not come in time.
    std::optional<std::pair<bool, Json>> wait(std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [&] { return value_.has_value(); })) return {};
        return std::pair{resolved_, *value_};
    }

  private:
    void settle(bool resolved, Json value) {
        const std::lock_guard lock(mutex_);
        if (value_) return;
        resolved_ = resolved;
        value_ = std::move(value);
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool resolved_ = false;
    std::optional<Json> value_;
    std::optional<std::string> text_;
};

}  // namespace zumi::testing
