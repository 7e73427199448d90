#pragma once
// Inside the HTTP client: the transfer state shared by a caller and the engine thread, and the
// engine that drives every transfer on one curl multi handle.

#include <curl/curl.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "common/http/http_client.hpp"

namespace zumi::http {

struct AnswerHead {
    int status = 0;
    Headers headers;
};

// One request in flight. The engine thread writes what arrives; the caller waits on `changed`.
struct Transfer {
    // Set up by the caller before the engine sees it, then owned by the engine thread, which
    // cleans it up (and sets it to null) when it leaves the multi handle.
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;

    std::mutex mutex;
    std::condition_variable_any changed;
    // Guarded by `mutex`.
    AnswerHead pending;              // the head being received (interim and redirect heads too)
    std::optional<AnswerHead> head;  // the final head, once complete
    std::string body;                // received and not yet read
    bool paused = false;             // the engine holds back data until the caller reads
    bool done = false;
    CURLcode result = CURLE_OK;
    bool abandoned = false;

    ~Transfer();
};

class Engine {
  public:
    Engine(CURLM* multi, ClientConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const ClientConfig& config() const { return config_; }
    void start(std::shared_ptr<Transfer> transfer);
    void resume(std::shared_ptr<Transfer> transfer);
    void abandon(std::shared_ptr<Transfer> transfer);

  private:
    enum class Action { start, resume, abandon };
    struct Command {
        Action action;
        std::shared_ptr<Transfer> transfer;
    };

    void post(Action action, std::shared_ptr<Transfer> transfer);
    void run();
    void apply(const Command& command);
    void finish_completed();
    void remove(CURL* easy);

    CURLM* multi_;
    ClientConfig config_;
    std::mutex queue_mutex_;
    std::vector<Command> queue_;
    bool stopping_ = false;
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> active_;  // engine thread only
    std::thread thread_;
};

// Body bytes kept in memory before the engine pauses a transfer until the caller reads.
inline constexpr std::size_t kBodyHighWater = 4 * 1024 * 1024;

// The first header of that name (compared without regard to ASCII case), or null.
const Header* find_header(const Headers& headers, std::string_view name);

// curl callbacks; `userdata` is the Transfer.
std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* userdata);
std::size_t on_body_bytes(char* data, std::size_t size, std::size_t count, void* userdata);

}  // namespace zumi::http
