#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zumi::testkit::store {

// Set once at shutdown; waits that must end at shutdown wait on it.
class StopSignal {
  public:
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
    }

    // Waits `d`; true when the signal was set meanwhile (or before).
    template <class Rep, class Period>
    bool wait_for(std::chrono::duration<Rep, Period> d) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, d, [&] { return stopped_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

}  // namespace zumi::testkit::store
