#pragma once
// What the scripted server does with one request: a list of steps played in order on the
// connection. See scripted_server.hpp for the whole picture.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zumi::testkit {

struct Field {
    std::string name;
    std::string value;
};
using Fields = std::vector<Field>;

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string target;  // the request target exactly as sent, query included
    Fields headers;      // in arrival order, names as sent
    std::string body;
    std::chrono::steady_clock::time_point arrived;  // when its head was complete
    std::size_t connection = 0;                     // index of the connection, from 0

    std::string_view path() const;  // the target without its query
    // The first header of that name (compared without case), if any.
    std::optional<std::string_view> header(std::string_view name) const;
};

// A point where scripts wait until the test lets them go on: the test's own pace instead of a
// pause that a busy machine may outlast. Open for good once opened.
class Gate {
  public:
    Gate();
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void open();
    // Readable once open.
    int descriptor() const { return event_; }

  private:
    int event_ = -1;
};

class Script {
  public:
    // A status line, the given header lines and the blank line; nothing is added.
    Script& head(int status, Fields headers = {});
    // Bytes exactly as given (a whole raw answer, a split CR LF, a body piece).
    Script& send(std::string bytes);
    // One piece in chunked transfer coding, and the closing zero-length chunk.
    Script& chunk(std::string_view bytes);
    Script& last_chunk();
    // Waits this long (ends early only when the server stops).
    Script& pause(std::chrono::milliseconds duration);
    // Waits until the gate opens (ends early only when the server stops).
    Script& wait(std::shared_ptr<Gate> gate);
    // Sends nothing more and keeps the connection open until the client goes.
    Script& stall();
    // Closes the connection (FIN), or aborts it (RST).
    Script& close();
    Script& reset();
    // Sends these bytes again and again until the client goes.
    Script& endless(std::string bytes);
    // The steps of another script, e.g. `Script().pause(2s).then(reply(200, "[]"))`.
    Script& then(const Script& next);

    // A script that ends without close, reset, stall or endless leaves the connection open for
    // the client's next request.
    struct Step {
        enum class Kind { send, pause, wait, stall, close, reset, endless } kind;
        std::string bytes{};                   // send, endless
        std::chrono::milliseconds duration{};  // pause
        std::shared_ptr<Gate> gate{};          // wait
    };
    const std::vector<Step>& steps() const { return steps_; }

  private:
    std::vector<Step> steps_;
};

// An answer chosen after seeing the request.
using Handler = std::function<Script(const RecordedRequest&)>;

// A complete answer: head with Content-Length (unless `headers` frame the body themselves with
// Content-Length or Transfer-Encoding) and the body. The connection stays open.
Script reply(int status, std::string body = {}, Fields headers = {});
// A redirect to `location` with an empty body.
Script redirect(int status, std::string location);
// The head of a server-sent event stream: 200, text/event-stream, chunked. Add events with
// `chunk("data: ...\n\n")`.
Script event_stream();

// How `serve_bytes` answers a "Range: bytes=N-" request.
enum class RangeMode {
    honour,               // 206 from N with a correct Content-Range; 416 when N is past the end
    ignore,               // 200 with the whole content
    wrong_content_range,  // 206 from byte 0, Content-Range "bytes 0-..." whatever N was
    refuse,               // 416 to every Range request
};
// Serves `content` (200 with all of it when the request has no Range).
Handler serve_bytes(std::string content, RangeMode mode = RangeMode::honour);

}  // namespace zumi::testkit
