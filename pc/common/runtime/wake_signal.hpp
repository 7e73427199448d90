#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>

namespace zumi {

// Wakes waiting tasks. Waking one when nobody waits stores one wake-up (several such calls still
// store only one), so the next wait returns at once; waking all wakes the tasks waiting at that
// moment and stores nothing. Held through a shared pointer by the states that share it.
class WakeSignal {
    struct Waiter {
        bool woken = false;
        std::condition_variable_any* blocked = nullptr;  // set while a thread sleeps on it
        std::move_only_function<void()> on_wake;
    };

  public:
    // A registration that counts as a waiter from its creation until it is woken or destroyed,
    // for code that waits for something else at the same time (a network poll, for example).
    // `on_wake` runs once, under the signal's lock, when the subscription is woken (inside
    // `subscribe` already when a stored wake-up is taken); it must be brief and must not call
    // back into the signal.
    class Subscription {
      public:
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();
        bool woken() const;

      private:
        friend class WakeSignal;
        Subscription(WakeSignal& signal, std::move_only_function<void()> on_wake);
        WakeSignal& signal_;
        Waiter waiter_;
        std::list<Waiter*>::iterator position_;
    };

    WakeSignal() = default;
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void notify_one();
    void notify_all();

    // Each wait takes a stored wake-up at once if there is one. The result tells whether the wait
    // was woken (false: the time ran out or a stop was requested).
    bool wait(std::stop_token stop = {});
    bool wait_for(std::chrono::steady_clock::duration timeout, std::stop_token stop = {});
    bool wait_until(std::chrono::steady_clock::time_point deadline, std::stop_token stop = {});

    Subscription subscribe(std::move_only_function<void()> on_wake = {});

  private:
    template <class Sleep>
    bool wait_with(Sleep&& sleep);
    void wake(Waiter& waiter);

    mutable std::mutex mutex_;
    std::list<Waiter*> waiters_;  // oldest first
    bool stored_ = false;
};

using WakeSignalPtr = std::shared_ptr<WakeSignal>;

// A new wake signal with no stored wake-up.
inline WakeSignalPtr new_wake_signal() {
    return std::make_shared<WakeSignal>();
}

}  // namespace zumi
