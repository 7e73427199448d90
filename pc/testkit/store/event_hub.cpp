/*
 * Each subscriber is a mailbox for one open stream. Publishers push text blocks under its own
 * mutex and wake it, and the stream's writer drains everything queued in one call to next. The hub
 * keeps shared pointers to subscribers under a separate mutex. It fans each block out to every
 * subscriber with a matching user id and closes subscribers by token or all at once. Once closed,
 * next returns an empty string, which ends the stream.
 */
#include "testkit/store/event_hub.hpp"

#include <algorithm>

namespace zumi::testkit::store {

Subscriber::Subscriber(std::string user_id, std::string token)
    : user_id_(std::move(user_id)), token_(std::move(token)) {
    // Sent at once, so the client sees the stream's first bytes right after its head.
    queue_.push_back(": connected\n\n");
}

std::string Subscriber::next(std::chrono::milliseconds keepalive) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups, and the wait is capped at `keepalive`.
    // Closing wins over queued blocks, which are then dropped.
    wake_.wait_for(lock, keepalive, [&] { return closed_ || !queue_.empty(); });
    if (closed_) return {};
    if (queue_.empty()) return ": keep-alive\n\n";
    std::string out;
    // Blocks are joined in push order, so events reach the client in the order they were
    // published.
    for (const std::string& block : queue_) out += block;
    queue_.clear();
    return out;
}

void Subscriber::push(std::string block) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(block));
    }
    // Notifying after the lock is released lets the woken thread take the mutex at once.
    wake_.notify_all();
}

void Subscriber::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    wake_.notify_all();
}

std::shared_ptr<Subscriber> EventHub::subscribe(const std::string& user_id,
                                                const std::string& token) {
    auto subscriber = std::make_shared<Subscriber>(user_id, token);
    std::lock_guard lock(mutex_);
    // A stream opened after close_all is closed before it is listed. Its first next returns empty,
    // even its ": connected" line is never sent, and the stream ends.
    if (shut_down_) subscriber->close();
    subscribers_.push_back(subscriber);
    return subscriber;
}

void EventHub::unsubscribe(const std::shared_ptr<Subscriber>& subscriber) {
    std::lock_guard lock(mutex_);
    // Removal is by pointer identity. A pointer not in the list changes nothing.
    std::erase(subscribers_, subscriber);
}

void EventHub::publish_data(const std::string& user_id, const std::string& json) {
    publish(user_id, "data: " + json + "\n\n");
}

void EventHub::publish_friends(const std::string& user_id) {
    publish(user_id, "event: friends\ndata: null\n\n");
}

// The hub's mutex is held while each subscriber's mutex is taken inside push. Every matching
// stream of the user gets a copy of the block.
void EventHub::publish(const std::string& user_id, const std::string& block) {
    std::lock_guard lock(mutex_);
    for (const auto& s : subscribers_)
        if (s->user_id() == user_id) s->push(block);
}

void EventHub::close_token(const std::string& token) {
    std::lock_guard lock(mutex_);
    for (const auto& s : subscribers_)
        if (s->token() == token) s->close();
}

void EventHub::close_all() {
    std::lock_guard lock(mutex_);
    shut_down_ = true;
    for (const auto& s : subscribers_) s->close();
}

std::size_t EventHub::stream_count(const std::string& user_id) {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::ranges::count_if(
        subscribers_, [&](const auto& s) { return s->user_id() == user_id; }));
}

}  // namespace zumi::testkit::store
