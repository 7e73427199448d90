#pragma once
// The one HTTP/1.1 client of the program, over libcurl.
//
// Every request goes through one engine thread that owns one curl multi handle, so all requests
// share one connection pool (an idle keep-alive connection is reused by the next request to the
// same host). Callers block in their own thread: `send` returns once the final answer head has
// arrived, and `Response::read` hands over the body piece by piece. Destroying a `Response`
// abandons its transfer at once. Every wait ends early when the caller's stop token is triggered.
//
// Fixed policy: TLS 1.2 at least, certificate and host name always verified, http and https only
// (redirects included), at most 10 redirects, Authorization never sent to another host on a
// redirect, proxies taken from the environment, "Accept: */*" unless the request sets its own.

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zumi::http {

enum class Method { get, post, put, del };

struct Header {
    std::string name;
    std::string value;
};
using Headers = std::vector<Header>;

// Time bounds of one request; an unset bound does not apply. All are counted on the monotonic
// clock from the call that waits: `total` and `head` from `send`, `read` from each `read`.
struct Limits {
    std::optional<std::chrono::milliseconds> total{};  // the whole exchange, body included
    std::optional<std::chrono::milliseconds> head{};   // until the final answer head
    std::optional<std::chrono::milliseconds> read{};   // each wait for more body bytes
};

struct Request {
    Method method = Method::get;
    std::string url{};
    Headers headers{};                  // names and values are checked before anything is sent
    std::optional<std::string> body{};  // sent as given; the caller names its Content-Type
    Limits limits{};
};

// Why no final answer head came.
enum class SendError {
    invalid_request,  // a header name or value that may not be sent, a NUL in the URL: nothing sent
    failed,           // unusable URL, name resolution, connection, TLS, too many redirects, ...
    timed_out,        // the head (or total) bound ran out first
    cancelled,        // the caller's stop token was triggered
};

// Why the body could not be read to its end.
enum class BodyError { failed, timed_out, cancelled, too_large };

struct Transfer;
class Engine;

// The answer to one request: its final head, and its body as it arrives.
class Response {
  public:
    Response(Response&&) noexcept;
    Response& operator=(Response&&) noexcept;
    ~Response();

    int status() const { return status_; }
    const Headers& headers() const { return headers_; }
    // The first header of that name (compared without case), if any.
    std::optional<std::string_view> header(std::string_view name) const;

    // Waits for more body bytes and takes all that have arrived; an empty text means the body
    // has ended. After an error the response can only be dropped.
    std::expected<std::string, BodyError> read(std::stop_token stop = {});
    // Reads the body to its end.
    std::expected<std::string, BodyError> read_all(std::stop_token stop = {});
    // Reads the body to its end, or fails with too_large once it holds more than `max_bytes`.
    std::expected<std::string, BodyError> read_at_most(std::size_t max_bytes,
                                                       std::stop_token stop = {});

  private:
    friend class HttpClient;
    Response(std::shared_ptr<Engine> engine, std::shared_ptr<Transfer> transfer,
             std::optional<std::chrono::steady_clock::time_point> total_deadline);
    void abandon();

    std::shared_ptr<Engine> engine_;
    std::shared_ptr<Transfer> transfer_;
    std::optional<std::chrono::steady_clock::time_point> total_deadline_;
    std::optional<std::chrono::milliseconds> read_bound_;
    int status_ = 0;
    Headers headers_;
};

struct ClientConfig {
    std::string user_agent{};
    std::chrono::milliseconds connect_timeout{10'000};
};

// A handle on the shared client; copies share one engine and one connection pool.
class HttpClient {
  public:
    // Fails when the user agent is not a valid header value or libcurl cannot be set up.
    static std::expected<HttpClient, std::string> create(ClientConfig config);

    // Sends the request and waits for the final answer head (redirects followed).
    std::expected<Response, SendError> send(Request request, std::stop_token stop = {}) const;

  private:
    explicit HttpClient(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}
    std::shared_ptr<Engine> engine_;
};

// True when the text may be sent as a header value: no control characters but HTAB.
bool is_valid_header_value(std::string_view value);
// True when the text is a header name (an RFC 9110 token).
bool is_valid_header_name(std::string_view name);

}  // namespace zumi::http
