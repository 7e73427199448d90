/*
 * Builds Scripts, the step lists the server plays for one request, along with the helpers that
 * fill them. head, chunk and reply format HTTP/1.1 bytes into send steps, while pause, wait,
 * stall, close, reset and endless add control steps that the server interprets; then appends
 * another script's steps. RecordedRequest looks up headers with ASCII case folding. Gate wraps an
 * eventfd that becomes readable once open writes to it. serve_bytes returns a handler that picks
 * 200, 206 or 416 from the Range header and a RangeMode.
 */
#include "testkit/script.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace zumi::testkit {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    // Folds only ASCII letters. ranges::equal also fails on different lengths, so "Range" never
    // matches "Ranges".
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

bool has_field(const Fields& fields, std::string_view name) {
    return std::ranges::any_of(fields, [&](const Field& f) { return same_name(f.name, name); });
}

// Supplies only the status line text; a status not listed still gets a line, with the word
// "Status".
std::string_view reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// The N of "bytes=N-", if the request asks for an open range.
std::optional<std::uint64_t> range_start(const RecordedRequest& request) {
    // For "bytes=100-" the digits are the characters between the 6-byte prefix and the trailing
    // dash, giving 100. "bytes=-" leaves no digits, so from_chars fails; "bytes=1-5" and
    // "bytes=-500" fail the ends_with check.
    auto range = request.header("Range");
    if (!range || !range->starts_with("bytes=") || !range->ends_with("-")) return std::nullopt;
    std::string_view digits = range->substr(6, range->size() - 7);
    std::uint64_t start = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), start);
    // The parse must reach the last character, so "bytes=5x-" is rejected rather than read as 5.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return start;
}

}  // namespace

std::string_view RecordedRequest::path() const {
    std::string_view view = target;
    // When the target has no '?', find returns npos and substr keeps the whole target.
    return view.substr(0, view.find('?'));
}

std::optional<std::string_view> RecordedRequest::header(std::string_view name) const {
    for (const Field& field : headers) {
        // The view points into this request's stored value and lives only as long as the request.
        if (same_name(field.name, name)) return field.value;
    }
    return std::nullopt;
}

Script& Script::head(int status, Fields headers) {
    // Headers keep the given order and spelling, and no framing header is added, unlike in reply.
    std::string bytes = "HTTP/1.1 " + std::to_string(status) + " ";
    bytes += reason_phrase(status);
    bytes += "\r\n";
    for (const Field& field : headers) bytes += field.name + ": " + field.value + "\r\n";
    bytes += "\r\n";
    return send(std::move(bytes));
}

Script& Script::send(std::string bytes) {
    steps_.push_back({Step::Kind::send, std::move(bytes)});
    return *this;
}

Script& Script::chunk(std::string_view bytes) {
    // 20 characters hold the hex form of any 64-bit size. A 26-byte piece becomes "1a\r\n", the
    // bytes, then "\r\n"; an empty piece gives "0\r\n\r\n", the same bytes as last_chunk.
    char size[20];
    auto [end, error] = std::to_chars(size, size + sizeof size, bytes.size(), 16);
    std::string framed(size, end);
    framed += "\r\n";
    framed += bytes;
    framed += "\r\n";
    return send(std::move(framed));
}

Script& Script::last_chunk() {
    return send("0\r\n\r\n");
}

Script& Script::pause(std::chrono::milliseconds duration) {
    steps_.push_back({Step::Kind::pause, {}, duration});
    return *this;
}

// The counter starts at 0, so the descriptor is not readable until open is called.
Gate::Gate() : event_(::eventfd(0, EFD_CLOEXEC)) {
    if (event_ < 0) throw std::runtime_error("no event descriptor for a gate");
}

Gate::~Gate() {
    ::close(event_);
}

void Gate::open() {
    const std::uint64_t one = 1;
    // Each call adds 1 to the counter. The server only polls the descriptor and never reads it, so
    // the counter stays nonzero.
    [[maybe_unused]] auto written = ::write(event_, &one, sizeof one);
}

Script& Script::wait(std::shared_ptr<Gate> gate) {
    steps_.push_back({.kind = Step::Kind::wait, .gate = std::move(gate)});
    return *this;
}

Script& Script::stall() {
    steps_.push_back({Step::Kind::stall});
    return *this;
}

Script& Script::close() {
    steps_.push_back({Step::Kind::close});
    return *this;
}

Script& Script::reset() {
    steps_.push_back({Step::Kind::reset});
    return *this;
}

Script& Script::endless(std::string bytes) {
    steps_.push_back({Step::Kind::endless, std::move(bytes)});
    return *this;
}

Script& Script::then(const Script& next) {
    // Copies the steps, so both scripts then share the same Gate objects.
    steps_.insert(steps_.end(), next.steps_.begin(), next.steps_.end());
    return *this;
}

Script reply(int status, std::string body, Fields headers) {
    // Framing is added only when the caller gave none. For example, body "abc" gets
    // "Content-Length: 3"; an empty body gets "Content-Length: 0" and no send step.
    if (!has_field(headers, "Content-Length") && !has_field(headers, "Transfer-Encoding")) {
        headers.push_back({"Content-Length", std::to_string(body.size())});
    }
    Script script;
    script.head(status, std::move(headers));
    if (!body.empty()) script.send(std::move(body));
    return script;
}

Script redirect(int status, std::string location) {
    // The empty body makes reply add "Content-Length: 0".
    return reply(status, {}, {{"Location", std::move(location)}});
}

Script event_stream() {
    return Script().head(200, {{"Content-Type", "text/event-stream"},
                               {"Cache-Control", "no-cache"},
                               {"Transfer-Encoding", "chunked"}});
}

Handler serve_bytes(std::string content, RangeMode mode) {
    // The handler owns the content and builds a new reply, with its own copy of the bytes, for
    // each request.
    return [content = std::move(content), mode](const RecordedRequest& request) {
        std::optional<std::uint64_t> start = range_start(request);
        std::uint64_t size = content.size();
        // With 10 bytes and a start of 4, the body is bytes 4 to 9 and the Content-Range is "bytes
        // 4-9/10".
        auto partial = [&](std::uint64_t from) {
            return reply(
                206, content.substr(from),
                {{"Content-Range", "bytes " + std::to_string(from) + "-" +
                                       std::to_string(size - 1) + "/" + std::to_string(size)}});
        };
        auto not_satisfiable = [&] {
            return reply(416, {}, {{"Content-Range", "bytes */" + std::to_string(size)}});
        };
        // No Range header, or ignore mode, returns 200 before the range is parsed. A Range header
        // that cannot be parsed in honour mode therefore gets 416, not 200.
        if (!request.header("Range") || mode == RangeMode::ignore) return reply(200, content);
        if (mode == RangeMode::refuse || !start || *start >= size) return not_satisfiable();
        // This is reached only when N is within the content. The whole content is then sent as 206
        // with "bytes 0-(size-1)/size".
        if (mode == RangeMode::wrong_content_range) return partial(0);
        return partial(*start);
    };
}

}  // namespace zumi::testkit
