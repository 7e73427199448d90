// The archive host: game archives with byte ranges, mirrors and an optional slow mode.

#include <algorithm>
#include <charconv>
#include <variant>

#include "testkit/store/http_glue.hpp"

namespace zumi::testkit::store {
namespace {

using httplib::Request;
using httplib::Response;

// Bytes handed to the sink per provider call when no rate limit is set.
constexpr std::size_t kPieceBytes = 64 * 1024;
// With a rate of R bytes per second, each call writes at most R / 20 bytes and then pauses, so a
// full slice takes about 50 ms. For example, R = 100000 gives 5000-byte slices.
constexpr int kThrottleSlicesPerSecond = 20;
// A mirror of this name is down: it answers every request with 503.
constexpr std::string_view kBrokenMirror = "panne";

// WholeFile leads to a 200 with the full body, Unsatisfiable to a 416, and ByteRange to a 206 over
// first..last.
struct WholeFile {};
struct Unsatisfiable {};
struct ByteRange {
    std::uint64_t first;
    std::uint64_t last;  // inclusive
};
using RangeRequest = std::variant<WholeFile, Unsatisfiable, ByteRange>;

// Parses the whole text as an unsigned decimal. Empty text, a sign, trailing characters or
// overflow all give nullopt, so " 5" or "5x" never count as numbers.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// One "bytes=" range (first-last, first- or -suffix). Anything else, several ranges
// included, is ignored and the whole file is sent, as HTTP allows.
RangeRequest parse_range(const std::string& header, std::uint64_t size) {
    constexpr std::string_view kUnit = "bytes=";
    // A comma means several ranges. This code serves those as the whole file rather than a
    // multipart answer.
    if (!header.starts_with(kUnit) || header.find(',') != std::string::npos) return WholeFile{};
    const std::string_view spec = std::string_view(header).substr(kUnit.size());
    const auto dash = spec.find('-');
    // No dash leaves no first-last shape, so the header is ignored.
    if (dash == std::string_view::npos) return WholeFile{};
    const auto first = number(spec.substr(0, dash));
    const auto last = number(spec.substr(dash + 1));
    // For size 1000, "bytes=-200" gives {800, 999}. "bytes=-5000" is clamped to {0, 999}. A bare
    // "bytes=-" has no number on either side and falls back to the whole file.
    if (!first) {  // suffix: the last N bytes
        if (!last) return WholeFile{};
        // A zero-length suffix, or any suffix of an empty file, selects no bytes.
        if (*last == 0 || size == 0) return Unsatisfiable{};
        return ByteRange{size - std::min(*last, size), size - 1};
    }
    // A non-empty end that does not parse, or lies before the start, makes the header invalid, so
    // "bytes=500-100" sends the whole file. An empty end ("500-") skips this test.
    if (dash + 1 < spec.size() && (!last || *last < *first)) return WholeFile{};
    // A start at or past the end gives 416. On an empty file every start does.
    if (*first >= size) return Unsatisfiable{};
    // The end is clamped to the last byte: size 1000 with "bytes=900-5000" gives {900, 999}.
    return ByteRange{*first, last ? std::min(*last, size - 1) : size - 1};
}

// Order matters here: look up the archive, then sit out the optional delay, then pick the range,
// then stream through a content provider.
void serve_archive(RouteContext& ctx, const std::string& file, const Request& req, Response& res) {
    const auto archive = ctx.state.archive(file);
    if (!archive) {
        send_failure(res, ApiFailure{404, "not_found"});
        return;
    }
    // wait_for returns true only when shutdown began during the delay. The request then ends with
    // a bare 503 instead of being served after the stop.
    if (ctx.options.archive_delay.count() > 0 && ctx.stopping.wait_for(ctx.options.archive_delay)) {
        res.status = 503;
        return;
    }
    const std::uint64_t size = archive->bytes->size();
    const RangeRequest range = parse_range(req.get_header_value("Range"), size);
    // Sent on 200, 206 and 416 alike, so clients learn that ranges work.
    res.set_header("Accept-Ranges", "bytes");
    if (std::holds_alternative<Unsatisfiable>(range)) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    // These defaults hold for WholeFile; only ByteRange changes them.
    std::uint64_t first = 0, length = size;
    res.status = 200;
    if (const auto* r = std::get_if<ByteRange>(&range)) {
        first = r->first;
        // Both ends are inclusive, so {800, 999} is 200 bytes.
        length = r->last - r->first + 1;
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(r->first) + "-" +
                                            std::to_string(r->last) + "/" + std::to_string(size));
    }
    const std::uint64_t rate = ctx.options.archive_rate;
    // Captured by reference, so ctx.stopping must outlive the streaming of the response.
    StopSignal& stopping = ctx.stopping;
    // The lambda holds its own shared reference to the archive bytes, which stay alive for the
    // whole transfer.
    res.set_content_provider(
        length, "application/zip",
        [bytes = archive->bytes, first, rate, &stopping](std::size_t offset, std::size_t left,
                                                         httplib::DataSink& sink) {
            // The slice is at least one byte, so a rate below 20 bytes per second still makes
            // progress.
            const std::size_t slice =
                rate ? std::max<std::size_t>(1, rate / kThrottleSlicesPerSecond) : kPieceBytes;
            const std::size_t piece = std::min(left, slice);
            // offset counts from the start of the served range, hence the added first. A failed
            // write means the client is gone, and returning false ends the transfer.
            if (!sink.write(bytes->data() + first + offset, piece)) return false;
            if (rate == 0) return true;
            // The pause is proportional to the bytes just sent: 5000 bytes at 100000 bytes per
            // second gives 50000 µs.
            const auto pause = std::chrono::microseconds(piece * 1'000'000 / rate);
            // A stop during the pause returns false and cuts the stream short.
            return !stopping.wait_for(pause);
        });
}

}  // namespace

void add_archive_routes(httplib::Server& server, RouteContext& ctx) {
    server.Get(R"(/archives/([^/]+))", [&ctx](const Request& req, Response& res) {
        // The pattern [^/]+ keeps slashes out of the file name passed to the archive lookup.
        serve_archive(ctx, req.matches[1], req, res);
    });
    server.Get(R"(/mirrors/([^/]+)/archives/([^/]+))", [&ctx](const Request& req, Response& res) {
        // Only the mirror named by kBrokenMirror fails. Every other mirror name serves the same
        // archives as the direct route.
        if (req.matches[1].str() == kBrokenMirror) {
            send_failure(res, ApiFailure{503, "mirror_unavailable"});
            return;
        }
        // The file name is the second capture; the first is the mirror name.
        serve_archive(ctx, req.matches[2], req, res);
    });
}

}  // namespace zumi::testkit::store
