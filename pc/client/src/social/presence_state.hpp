#pragma once
// The presence state: which game runs now, and the wake signal of the presence heartbeat.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "common/runtime/wake_signal.hpp"

namespace zumi {

// The slug of the running game, or none. The launcher is its only writer; the heartbeat reads
// it. The lock is held only for each read or change.
class GameSlot {
  public:
    std::optional<std::string> get() const {
        const std::lock_guard lock(mutex_);
        return slug_;
    }
    void set(std::optional<std::string> slug) {
        const std::lock_guard lock(mutex_);
        slug_ = std::move(slug);
    }
    // Empties the slot when it names `slug`; true when it did.
    bool clear_if(std::string_view slug) {
        const std::lock_guard lock(mutex_);
        if (slug_ != slug) return false;
        slug_.reset();
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<std::string> slug_;
};

// Copies share the slot and the signal.
struct Presence {
    std::shared_ptr<GameSlot> game = std::make_shared<GameSlot>();
    WakeSignalPtr wake = new_wake_signal();
};

}  // namespace zumi
