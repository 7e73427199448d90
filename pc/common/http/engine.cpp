#include "common/http/engine.hpp"

namespace zumi::http {

Transfer::~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(header_list);
}

Engine::Engine(CURLM* multi, ClientConfig config)
    : multi_(multi), config_(std::move(config)), thread_([this] { run(); }) {}

Engine::~Engine() {
    {
        std::lock_guard lock(queue_mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
}

void Engine::start(std::shared_ptr<Transfer> transfer) {
    post(Action::start, std::move(transfer));
}
void Engine::resume(std::shared_ptr<Transfer> transfer) {
    post(Action::resume, std::move(transfer));
}
void Engine::abandon(std::shared_ptr<Transfer> transfer) {
    post(Action::abandon, std::move(transfer));
}

void Engine::post(Action action, std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard lock(queue_mutex_);
        queue_.push_back({action, std::move(transfer)});
    }
    curl_multi_wakeup(multi_);
}

void Engine::run() {
    std::vector<Command> commands;
    for (;;) {
        {
            std::lock_guard lock(queue_mutex_);
            if (stopping_) break;
            commands.swap(queue_);
        }
        for (const Command& command : commands) apply(command);
        commands.clear();

        int running = 0;
        curl_multi_perform(multi_, &running);
        finish_completed();
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: whatever is still in flight fails.
    while (!active_.empty()) {
        std::shared_ptr<Transfer> transfer = active_.begin()->second;
        remove(active_.begin()->first);
        std::lock_guard lock(transfer->mutex);
        transfer->done = true;
        transfer->result = CURLE_ABORTED_BY_CALLBACK;
        transfer->changed.notify_all();
    }
}

void Engine::apply(const Command& command) {
    Transfer& transfer = *command.transfer;
    switch (command.action) {
        case Action::start:
            if (curl_multi_add_handle(multi_, transfer.easy) != CURLM_OK) {
                std::lock_guard lock(transfer.mutex);
                transfer.done = true;
                transfer.result = CURLE_FAILED_INIT;
                transfer.changed.notify_all();
                return;
            }
            active_.emplace(transfer.easy, command.transfer);
            return;
        case Action::resume:
            // Unpausing may deliver held-back data at once through the write callback.
            if (transfer.easy != nullptr) curl_easy_pause(transfer.easy, CURLPAUSE_CONT);
            return;
        case Action::abandon:
            if (transfer.easy != nullptr) remove(transfer.easy);
            return;
    }
}

void Engine::finish_completed() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = active_.find(easy);
        if (found == active_.end()) continue;
        std::shared_ptr<Transfer> transfer = found->second;
        remove(easy);
        std::lock_guard lock(transfer->mutex);
        // A complete answer whose last head was never marked final (a redirect status that was
        // not followed, with no body) still counts.
        if (result == CURLE_OK && !transfer->head && transfer->pending.status != 0) {
            transfer->head = std::move(transfer->pending);
        }
        transfer->done = true;
        transfer->result = result;
        transfer->changed.notify_all();
    }
}

void Engine::remove(CURL* easy) {
    auto found = active_.find(easy);
    if (found == active_.end()) return;
    curl_multi_remove_handle(multi_, easy);
    // Cleaned up here, on the thread that owns the multi handle and its connection pool.
    curl_easy_cleanup(easy);
    found->second->easy = nullptr;
    active_.erase(found);
}

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

int parse_status(std::string_view status_line) {
    // "HTTP/1.1 200 OK": the three digits after the first space.
    auto space = status_line.find(' ');
    if (space == std::string_view::npos || status_line.size() < space + 4) return 0;
    int status = 0;
    for (char digit : status_line.substr(space + 1, 3)) {
        if (digit < '0' || digit > '9') return 0;
        status = status * 10 + (digit - '0');
    }
    return status;
}

}  // namespace

std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto& transfer = *static_cast<Transfer*>(userdata);
    std::string_view line(data, size * count);
    std::lock_guard lock(transfer.mutex);
    if (transfer.head) return line.size();  // trailers after the final head: ignored
    if (line.starts_with("HTTP/")) {
        transfer.pending = AnswerHead{parse_status(line), {}};
    } else if (trim(line).empty()) {
        // End of one head. Interim (1xx) heads and redirects that will be followed are not the
        // answer; a redirect that is not followed is taken up when its body or its end arrives.
        int status = transfer.pending.status;
        bool interim = status >= 100 && status < 200;
        bool redirect = status >= 300 && status < 400 &&
                        find_header(transfer.pending.headers, "location") != nullptr;
        if (!interim && !redirect && status != 0) {
            transfer.head = std::move(transfer.pending);
            transfer.changed.notify_all();
        }
    } else if ((line.front() == ' ' || line.front() == '\t') && !transfer.pending.headers.empty()) {
        Header& last = transfer.pending.headers.back();  // obsolete line folding
        last.value += ' ';
        last.value += trim(line);
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        transfer.pending.headers.push_back(
            {std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1)))});
    }
    return line.size();
}

std::size_t on_body_bytes(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto& transfer = *static_cast<Transfer*>(userdata);
    std::size_t length = size * count;
    std::lock_guard lock(transfer.mutex);
    if (transfer.abandoned) return 0;  // ends the transfer with a write error
    if (!transfer.head) transfer.head = std::move(transfer.pending);
    if (transfer.body.size() >= kBodyHighWater) {
        transfer.paused = true;  // curl keeps these bytes and hands them over again on resume
        return CURL_WRITEFUNC_PAUSE;
    }
    transfer.body.append(data, length);
    transfer.changed.notify_all();
    return length;
}

}  // namespace zumi::http
