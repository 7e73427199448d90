#pragma once

// Live event streams: each open stream is a subscriber with its own queue of server-sent
// event blocks; the store publishes to every stream of a user.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zumi::testkit::store {

class Subscriber {
  public:
    Subscriber(std::string user_id, std::string token);

    // The next text to send: the queued event blocks, or a comment line when nothing came
    // within `keepalive`; empty once the stream is closed.
    std::string next(std::chrono::milliseconds keepalive);

    void push(std::string block);
    void close();

    const std::string& user_id() const { return user_id_; }
    const std::string& token() const { return token_; }

  private:
    const std::string user_id_;
    const std::string token_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    bool closed_ = false;
};

class EventHub {
  public:
    std::shared_ptr<Subscriber> subscribe(const std::string& user_id, const std::string& token);
    void unsubscribe(const std::shared_ptr<Subscriber>& subscriber);

    // An unnamed event carrying `json` as its data (the client hands it on as a
    // notification event).
    void publish_data(const std::string& user_id, const std::string& json);
    // The "friends" event: the user's friends lists changed.
    void publish_friends(const std::string& user_id);

    // Ends the streams opened with a token (sign-out), or every stream for good (shutdown:
    // later streams end at once).
    void close_token(const std::string& token);
    void close_all();

    std::size_t stream_count(const std::string& user_id);

  private:
    void publish(const std::string& user_id, const std::string& block);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Subscriber>> subscribers_;
    bool shut_down_ = false;
};

}  // namespace zumi::testkit::store
