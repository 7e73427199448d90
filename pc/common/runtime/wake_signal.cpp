/*
 * Each notify_one pops the oldest Waiter, or stores a single wake-up when none waits, and each
 * wait or subscription first takes a stored wake-up. A Waiter lives on the waiting thread's stack
 * or inside a Subscription, and the list holds only pointers, so a waiter that is not woken must
 * leave the list itself. All list and flag changes happen under mutex_.
 */
#include "common/runtime/wake_signal.hpp"

namespace zumi {

// Runs with mutex_ held; woken is set before the notify, so the sleeper's predicate already sees
// it when it wakes.
void WakeSignal::wake(Waiter& waiter) {
    waiter.woken = true;
    if (waiter.blocked) waiter.blocked->notify_one();
    if (waiter.on_wake) waiter.on_wake();
}

void WakeSignal::notify_one() {
    std::lock_guard lock(mutex_);
    if (waiters_.empty()) {
        stored_ = true;
        return;
    }
    // The notifier removes the woken waiter, which is why a woken waiter does not erase its own
    // position.
    Waiter* first = waiters_.front();
    waiters_.pop_front();
    wake(*first);
}

void WakeSignal::notify_all() {
    std::lock_guard lock(mutex_);
    for (Waiter* waiter : waiters_) wake(*waiter);
    waiters_.clear();
}

template <class Sleep>
bool WakeSignal::wait_with(Sleep&& sleep) {
    std::unique_lock lock(mutex_);
    if (stored_) {
        stored_ = false;
        return true;
    }
    std::condition_variable_any blocked;
    Waiter waiter;
    waiter.blocked = &blocked;
    // The kept iterator lets a waiter that timed out or was stopped remove just its own entry.
    auto position = waiters_.insert(waiters_.end(), &waiter);
    sleep(lock, blocked, [&] { return waiter.woken; });
    // A woken waiter was already removed by its notifier, so only an unwoken one is erased here.
    if (!waiter.woken) waiters_.erase(position);
    return waiter.woken;
}

bool WakeSignal::wait(std::stop_token stop) {
    return wait_with([&](auto& lock, auto& cv, auto woken) { cv.wait(lock, stop, woken); });
}

bool WakeSignal::wait_for(std::chrono::steady_clock::duration timeout, std::stop_token stop) {
    // Converted to a deadline so that both timed waits share one path through wait_until.
    return wait_until(std::chrono::steady_clock::now() + timeout, std::move(stop));
}

bool WakeSignal::wait_until(std::chrono::steady_clock::time_point deadline, std::stop_token stop) {
    return wait_with(
        [&](auto& lock, auto& cv, auto woken) { cv.wait_until(lock, stop, deadline, woken); });
}

WakeSignal::Subscription WakeSignal::subscribe(std::move_only_function<void()> on_wake) {
    return Subscription(*this, std::move(on_wake));
}

WakeSignal::Subscription::Subscription(WakeSignal& signal, std::move_only_function<void()> on_wake)
    : signal_(signal), waiter_{.on_wake = std::move(on_wake)} {
    std::lock_guard lock(signal_.mutex_);
    if (signal_.stored_) {
        signal_.stored_ = false;
        signal_.wake(waiter_);
    } else {
        position_ = signal_.waiters_.insert(signal_.waiters_.end(), &waiter_);
    }
}

WakeSignal::Subscription::~Subscription() {
    std::lock_guard lock(signal_.mutex_);
    // Same rule as in wait_with: only a waiter that was not woken is still in the list.
    if (!waiter_.woken) signal_.waiters_.erase(position_);
}

bool WakeSignal::Subscription::woken() const {
    std::lock_guard lock(signal_.mutex_);
    return waiter_.woken;
}

}  // namespace zumi
