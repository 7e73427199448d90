/*
 * Carries out requests for callers through the shared engine. `create` checks the user agent, sets
 * up libcurl once per process and builds an Engine on a new multi handle. `send` checks the
 * request, configures a Transfer's easy handle, hands it to the engine and then blocks on the
 * transfer's condition variable until a final head arrives, the transfer ends, a deadline passes
 * or a stop is requested. The returned Response pulls body bytes under the same mutex, posts a
 * resume when the engine paused at its high-water mark, and abandons the transfer when dropped or
 * overwritten.
 */
#include "common/http/http_client.hpp"

#include <algorithm>
#include <limits>
#include <mutex>

#include "common/http/engine.hpp"

namespace zumi::http {

using Clock = std::chrono::steady_clock;

namespace {

// Passed as CURLOPT_MAXREDIRS: a chain of 10 redirects is followed, and an 11th makes the transfer
// fail.
constexpr long kMaxRedirects = 10;
// Passed as CURLOPT_BUFFERSIZE, curl's receive buffer for each transfer.
constexpr long kReceiveBufferBytes = 256 * 1024;

// An unset bound loses to a set one, and two unset bounds give no deadline, so the wait has no
// time limit.
std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a,
                                          std::optional<Clock::time_point> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

// For example, a start at t and a bound of 1500 ms give t + 1.5 s.
std::optional<Clock::time_point> deadline_after(Clock::time_point start,
                                                std::optional<std::chrono::milliseconds> bound) {
    if (!bound) return std::nullopt;
    return start + *bound;
}

// Waits on the transfer until `ready` holds, the deadline passes or a stop is requested.
enum class Wait { ready, timed_out, cancelled };
// The stop-token overloads of condition_variable_any wake the wait when a stop is requested and
// return the predicate's last value. False means a stop or the deadline. Stop is checked first, so
// a stop that comes with the deadline reports cancelled.
template <typename Ready>
Wait wait_for(Transfer& transfer, std::unique_lock<std::mutex>& lock,
              std::optional<Clock::time_point> deadline, const std::stop_token& stop, Ready ready) {
    bool ok = deadline ? transfer.changed.wait_until(lock, stop, *deadline, ready)
                       : transfer.changed.wait(lock, stop, ready);
    if (ok) return Wait::ready;
    return stop.stop_requested() ? Wait::cancelled : Wait::timed_out;
}

// The return after the switch covers values outside the four enumerators.
const char* method_name(Method method) {
    switch (method) {
        case Method::get:
            return "GET";
        case Method::post:
            return "POST";
        case Method::put:
            return "PUT";
        case Method::del:
            return "DELETE";
    }
    return "GET";
}

// The options every transfer carries, the client's policy included.
bool configure(CURL* easy, const ClientConfig& config, const Request& request, Transfer& transfer) {
    // `ok && ...` short-circuits, so after the first failed setopt no later option is set, and the
    // caller gets false.
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, config.user_agent.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.connect_timeout.count()));
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_UNRESTRICTED_AUTH, 0L);
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    set(CURLOPT_HEADERFUNCTION, &on_header_line);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    set(CURLOPT_WRITEFUNCTION, &on_body_bytes);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));

    // POST and PUT send a body even when none is given: an empty one, so the request carries
    // Content-Length 0.
    bool sends_body =
        request.body || request.method == Method::post || request.method == Method::put;
    if (!sends_body) {
        set(CURLOPT_HTTPGET, 1L);
    } else {
        // With no body, the reference binds to a temporary that lives as long as the reference.
        // The size is set first so that COPYPOSTFIELDS copies exactly that many bytes, NULs
        // included, instead of stopping at the first NUL.
        const std::string& body = request.body ? *request.body : std::string();
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        set(CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    // Post fields make curl send POST, so PUT, DELETE and a GET with a body need their name set
    // here. A plain GET needs only HTTPGET.
    if (request.method != Method::get || sends_body) {
        set(CURLOPT_CUSTOMREQUEST, method_name(request.method));
    }

    // The list is kept in the transfer because the easy handle points at it; the Transfer
    // destructor frees it.
    curl_slist* list = nullptr;
    // curl_slist_append returns null on failure and leaves the old list as it was, so `list` is
    // replaced only on success and stays freeable.
    auto append = [&](const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr)
            ok = false;
        else
            list = grown;
    };
    // Names and values were already checked by `send`, so no line can carry a CR or LF.
    for (const Header& header : request.headers) append(header.name + ": " + header.value);
    // curl's own additions that the caller did not ask for: a form content type on a body
    // without one, and "Expect: 100-continue" on large bodies.
    if (sends_body && !find_header(request.headers, "content-type")) append("Content-Type:");
    // A name with a colon and no value makes curl leave out its own header of that name instead of
    // sending an empty one.
    if (!find_header(request.headers, "expect")) append("Expect:");
    // Stored before the setopt, so the list is freed even when that option fails.
    transfer.header_list = list;
    set(CURLOPT_HTTPHEADER, list);
    return ok;
}

}  // namespace

// Case folding covers ASCII letters only. Names of different lengths never match. The pointer
// stays valid only while `headers` is unchanged.
const Header* find_header(const Headers& headers, std::string_view name) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    auto same = [&](const Header& header) {
        return std::ranges::equal(header.name, name,
                                  [&](char x, char y) { return lower(x) == lower(y); });
    };
    auto found = std::ranges::find_if(headers, same);
    return found == headers.end() ? nullptr : &*found;
}

// Rejects CR, LF, NUL, the other C0 controls and DEL, so a value cannot start a new header line.
// Bytes at 0x80 and above pass, so UTF-8 text is allowed.
bool is_valid_header_value(std::string_view value) {
    return std::ranges::none_of(value, [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

// For example, "Bad Name" fails on its space, and "" fails the emptiness test.
bool is_valid_header_name(std::string_view name) {
    constexpr std::string_view kTokenPunctuation = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::ranges::all_of(name, [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               kTokenPunctuation.find(c) != std::string_view::npos;
    });
}

std::expected<HttpClient, std::string> HttpClient::create(ClientConfig config) {
    if (!is_valid_header_value(config.user_agent)) {
        return std::unexpected("the user agent is not a valid header value");
    }
    // A function-local static, so curl_global_init runs once, on the first `create`. Its result is
    // kept, so a failure is reported again by every later call.
    static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (global != CURLE_OK) return std::unexpected(curl_easy_strerror(global));
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) return std::unexpected("curl_multi_init failed");
    // Shared so that every HttpClient copy and every Response keeps the engine alive. The engine's
    // thread starts here and is joined when the last owner goes.
    auto engine = std::make_shared<Engine>(multi, std::move(config));
    return HttpClient(std::move(engine));
}

std::expected<Response, SendError> HttpClient::send(Request request, std::stop_token stop) const {
    bool headers_ok = std::ranges::all_of(request.headers, [](const Header& h) {
        return is_valid_header_name(h.name) && is_valid_header_value(h.value);
    });
    // A NUL would cut the C string that curl receives, so a different URL would be requested.
    if (!headers_ok || request.url.find('\0') != std::string::npos) {
        return std::unexpected(SendError::invalid_request);
    }

    Clock::time_point start = Clock::now();
    auto transfer = std::make_shared<Transfer>();
    transfer->easy = curl_easy_init();
    // The engine never saw this transfer, so the Transfer destructor cleans up whatever easy
    // handle and header list exist.
    if (transfer->easy == nullptr ||
        !configure(transfer->easy, engine_->config(), request, *transfer)) {
        return std::unexpected(SendError::invalid_request);
    }
    // Built before `start` so that every early return below destroys it. Its destructor then
    // abandons the transfer, which stops the transfer on the engine thread.
    Response response(engine_, transfer, deadline_after(start, request.limits.total));
    response.read_bound_ = request.limits.read;
    engine_->start(transfer);

    // Both bounds count from `start`. For example, head 5 s and total 2 s give a head deadline of
    // start + 2 s.
    auto head_deadline = earliest(deadline_after(start, request.limits.head),
                                  deadline_after(start, request.limits.total));
    std::unique_lock lock(transfer->mutex);
    Wait wait = wait_for(*transfer, lock, head_deadline, stop,
                         [&] { return transfer->head.has_value() || transfer->done; });
    if (wait == Wait::timed_out) return std::unexpected(SendError::timed_out);
    if (wait == Wait::cancelled) return std::unexpected(SendError::cancelled);
    // The transfer ended without a final head, for example on a connection, TLS or redirect-limit
    // failure.
    if (!transfer->head) return std::unexpected(SendError::failed);
    response.status_ = transfer->head->status;
    // Copied so that `status` and `header` need no lock later.
    response.headers_ = transfer->head->headers;
    lock.unlock();
    return response;
}

Response::Response(std::shared_ptr<Engine> engine, std::shared_ptr<Transfer> transfer,
                   std::optional<Clock::time_point> total_deadline)
    : engine_(std::move(engine)), transfer_(std::move(transfer)), total_deadline_(total_deadline) {}

// A moved-from Response has a null `transfer_`, so its destructor's `abandon` returns at once.
Response::Response(Response&&) noexcept = default;

// The transfer held before is abandoned first. Without that, overwriting a streaming Response
// would leave its old transfer running.
Response& Response::operator=(Response&& other) noexcept {
    if (this != &other) {
        abandon();
        engine_ = std::move(other.engine_);
        transfer_ = std::move(other.transfer_);
        total_deadline_ = other.total_deadline_;
        read_bound_ = other.read_bound_;
        status_ = other.status_;
        headers_ = std::move(other.headers_);
    }
    return *this;
}

Response::~Response() {
    abandon();
}

// A finished transfer needs nothing. The `abandoned` flag makes on_body_bytes return 0 on the next
// write, so the transfer ends even before the engine handles the posted command.
void Response::abandon() {
    if (!transfer_) return;
    {
        std::lock_guard lock(transfer_->mutex);
        if (transfer_->done) return;
        transfer_->abandoned = true;
    }
    engine_->abandon(transfer_);
}

std::optional<std::string_view> Response::header(std::string_view name) const {
    const Header* found = find_header(headers_, name);
    if (found == nullptr) return std::nullopt;
    return found->value;
}

std::expected<std::string, BodyError> Response::read(std::stop_token stop) {
    Transfer& transfer = *transfer_;
    // Total is fixed from `send`, while the read bound restarts here. For example, total 1 s with
    // read 60 s makes the total deadline win.
    auto deadline = earliest(total_deadline_, deadline_after(Clock::now(), read_bound_));
    std::unique_lock lock(transfer.mutex);
    // Bytes that keep arriving never stretch the bound: a passed deadline ends the read even
    // when more is queued.
    if (deadline && Clock::now() >= *deadline) return std::unexpected(BodyError::timed_out);
    Wait wait = wait_for(transfer, lock, deadline, stop,
                         [&] { return !transfer.body.empty() || transfer.done; });
    if (wait == Wait::timed_out) return std::unexpected(BodyError::timed_out);
    if (wait == Wait::cancelled) return std::unexpected(BodyError::cancelled);
    // Held bytes are handed over before any error. A failed transfer first gives what it received,
    // and the next read reports the failure.
    if (!transfer.body.empty()) {
        std::string bytes;
        bytes.swap(transfer.body);
        // `paused` is set only by on_body_bytes at the high-water mark. The resume is posted after
        // the lock is released; the engine then unpauses on its thread, where curl may call
        // on_body_bytes, which takes this mutex.
        if (transfer.paused) {
            transfer.paused = false;
            lock.unlock();
            engine_->resume(transfer_);
        }
        return bytes;
    }
    // With no bytes left and the transfer done, a CURLE_OK result is the body's end; any other
    // result is a failure.
    if (transfer.result != CURLE_OK) return std::unexpected(BodyError::failed);
    return std::string();
}

// The largest size_t as the cap makes too_large practically unreachable.
std::expected<std::string, BodyError> Response::read_all(std::stop_token stop) {
    return read_at_most(std::numeric_limits<std::size_t>::max(), std::move(stop));
}

std::expected<std::string, BodyError> Response::read_at_most(std::size_t max_bytes,
                                                             std::stop_token stop) {
    std::string all;
    for (;;) {
        auto bytes = read(stop);
        if (!bytes) return bytes;
        if (bytes->empty()) return all;
        // `all.size()` never exceeds `max_bytes`, so the subtraction cannot wrap. For example, a 1
        // MiB cap with 900 KiB held refuses a 200 KiB piece, because only 124 KiB of room is left.
        if (bytes->size() > max_bytes - all.size()) return std::unexpected(BodyError::too_large);
        // The first piece is swapped in, which avoids copying it.
        if (all.empty())
            all.swap(*bytes);
        else
            all += *bytes;
    }
}

}  // namespace zumi::http
