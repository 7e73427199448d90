/*
 * Brings one game's archive onto the disk and installs it. Addresses are tried in the order the
 * shared failure map gives, fresh hosts first. Each attempt resumes the partial file when the
 * server's range matches it, and streams body chunks through `PartFile`, which hashes them on a
 * helper thread while the shared token bucket paces the writes. Between pieces, `keep_going` asks
 * `Jobs` whether the job was paused or cancelled. A failed attempt records its host and moves on
 * to the next address. Every path out of `run` either installs, fails with the last attempt's
 * error code, or stops after `keep_going` has announced it.
 */
#include "client/src/downloads/download_job.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <variant>

#include "client/src/downloads/download_part_file.hpp"
#include "client/src/downloads/download_throttle.hpp"
#include "client/src/downloads/game_progress.hpp"
#include "client/src/archive/install_step.hpp"
#include "common/runtime/timed_wait.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;


// How an attempt on one address ended.
struct Ready {
    // Nothing when no bytes were hashed in this attempt or the digest was dropped along the way.
    std::optional<std::string> digest;  // the archive's, when it was hashed as it arrived
};
struct Failed {
    ErrorCode code;
};
struct Stopped {};  // paused or cancelled; the job has said so and left `Jobs`
using AttemptEnd = std::variant<Ready, Failed, Stopped>;

// The first byte of a "bytes first-last/length" range, if the text is one.
std::optional<std::uint64_t> content_range_start(std::optional<std::string_view> header) {
    constexpr std::string_view kUnit = "bytes ";
    if (!header || !header->starts_with(kUnit)) return std::nullopt;
    const std::string_view rest = header->substr(kUnit.size());
    std::uint64_t first = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), first);
    // The number must be followed by a '-', so "bytes 500" alone is refused as well.
    if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() ||
        *end != '-') {
        return std::nullopt;
    }
    return first;
}

// Whether the answer continues the partial download of `offset` bytes, starts it afresh, or
// cannot be used: a 206 is appended only when its range starts exactly at the offset.
std::optional<PartFile::Mode> write_mode(const http::Response& answer, std::uint64_t offset) {
    // Any other 2xx answer carries the whole archive, so it is written from an emptied file.
    if (answer.status() != 206) return PartFile::Mode::restart;
    const auto first = content_range_start(answer.header("Content-Range"));
    // With offset 0 no Range was asked for, so a 206 without a readable range is still taken from
    // the start.
    if (!first && offset == 0) return PartFile::Mode::restart;
    // With offset 500, "bytes 500-…" appends and "bytes 0-…" restarts. "bytes 300-…", or a missing
    // range, gives nothing, and the attempt fails as a network error. An absent `first` never
    // equals an offset, so it falls through.
    if (first == offset) return offset > 0 ? PartFile::Mode::append : PartFile::Mode::restart;
    if (first == 0) return PartFile::Mode::restart;  // the archive from its first byte
    return std::nullopt;
}

// `tolower` gets the byte as unsigned char, since a negative char value is undefined behaviour for
// it.
std::string lower_case(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class Job {
  public:
    Job(const DownloadContext& context, std::shared_ptr<JobControl> control, DownloadOrder order)
        : context_(context),
          control_(std::move(control)),
          order_(std::move(order)),
          part_(part_file_path(order_.folder, order_.slug)) {}

    void run() {
        std::error_code ec;
        fs::create_directories(order_.folder, ec);
        // Without the folder no attempt is made; the job ends at once with a disk error event.
        if (ec) return fail(Error::disk_error);

        // This code survives only when the mirror order yields no address at all.
        ErrorCode last_error = Error::network_error;
        for (const std::string& url : context_.mirrors->order(order_.urls)) {
            AttemptEnd end = attempt(url);
            if (auto* ready = std::get_if<Ready>(&end)) return install(std::move(ready->digest));
            // A stopped job is not a host failure: nothing is recorded, and `keep_going` has
            // already sent the event.
            if (std::holds_alternative<Stopped>(end)) return;
            context_.mirrors->record_failure(url);
            last_error = std::move(std::get<Failed>(end).code);
        }
        fail(last_error);
    }

  private:
    AttemptEnd attempt(const std::string& url) {
        // A link, folder or unreadable path ends this attempt as a disk error before any request
        // is sent.
        const auto probed = probe_part_file(part_);
        if (!probed) return Failed{Error::disk_error};
        std::uint64_t offset = probed->value_or(0);
        // A partial file longer than the announced size cannot be a prefix of the archive, so it
        // is removed and the download starts over.
        if (offset > order_.size) {
            ::unlink(part_.c_str());
            offset = 0;
        }
        // The file is already complete; nothing was hashed here, so `install` gets no digest.
        if (offset == order_.size) return Ready{};

        http::Request request{
            .url = url,
            .limits = {.head = context_.timings.answer_head, .read = context_.timings.body_read}};
        if (offset > 0) {
            // With offset 500 this asks for "bytes=500-", the remainder of the archive.
            request.headers.push_back({"Range", "bytes=" + std::to_string(offset) + "-"});
        }
        auto answer = context_.client.send(std::move(request), stop_token());
        if (!answer) return Failed{Error::network_error};
        if (answer->status() < 200 || answer->status() > 299) return Failed{Error::server_error};
        const auto mode = write_mode(*answer, offset);
        if (!mode) return Failed{Error::network_error};
        // From here on `offset` counts the bytes in the file, which `stream` compares with the
        // announced size.
        if (*mode == PartFile::Mode::restart) offset = 0;
        auto file = PartFile::open(part_, *mode);
        if (!file) return Failed{Error::disk_error};
        return stream(*answer, *file, offset);
    }

    AttemptEnd stream(http::Response& answer, PartFile& file, std::uint64_t offset) {
        const DownloadTimings& timings = context_.timings;
        Clock::time_point last_event = Clock::now();
        Clock::time_point window_start = last_event;
        std::uint64_t window_bytes = 0;
        double speed = 0.0;

        // Checked before the first read, so a pause or cancel given during the request is obeyed.
        if (!keep_going(offset)) return Stopped{};
        for (;;) {
            auto chunk = answer.read(stop_token());
            if (!chunk) return Failed{Error::network_error};
            // An empty chunk ends the body; it counts only when the file holds exactly the
            // announced size.
            if (chunk->empty()) {
                if (offset != order_.size) return Failed{Error::network_error};
                // The digest is taken first, because it waits for the last chunk's hashing to
                // finish.
                auto digest = file.finish_digest();
                if (!file.close()) return Failed{Error::disk_error};
                return Ready{std::move(digest)};
            }
            // Never more than the announced size on disk.
            if (chunk->size() > order_.size - offset) return Failed{Error::network_error};

            // Shared so the helper thread that hashes the chunk keeps its bytes alive while this
            // thread writes slices of them.
            const auto arrived = std::make_shared<const std::string>(std::move(*chunk));
            file.hash_chunk(arrived);
            std::string_view rest = *arrived;
            while (!rest.empty()) {
                std::size_t piece = 0;
                for (;;) {
                    // Each wait is slept and the bucket asked again; a pause or cancel is checked
                    // after every wake.
                    const ThrottleAnswer allowed = take_piece(*context_.rate.bucket, rest.size());
                    if (const auto* take = std::get_if<ThrottlePiece>(&allowed)) {
                        piece = take->bytes;
                        break;
                    }
                    // A false from `sleep_for`, which watches the runtime's stop token, ends the
                    // attempt as a network error.
                    if (!sleep_for(std::get<ThrottleWait>(allowed).duration, stop_token())) {
                        return Failed{Error::network_error};
                    }
                    if (!keep_going(offset)) return Stopped{};
                }
                if (!file.write(rest.substr(0, piece))) return Failed{Error::disk_error};
                rest.remove_prefix(piece);
                offset += piece;
                window_bytes += piece;

                const Clock::time_point now = Clock::now();
                // The speed is refreshed only once a whole window has passed. For example,
                // 3,000,000 bytes over 1.5 s gives 2,000,000 B/s, and events before the first
                // window report 0.
                const std::chrono::duration<double> window = now - window_start;
                if (window >= timings.speed_window) {
                    speed = static_cast<double>(window_bytes) / window.count();
                    window_start = now;
                    window_bytes = 0;
                }
                // At most one download event per `event_interval`; the final event comes from
                // `install` or `fail`.
                if (std::chrono::duration_cast<std::chrono::milliseconds>(now - last_event) >=
                    timings.event_interval) {
                    emit(ProgressPhase::download, offset, speed);
                    last_event = now;
                }
                // Checked after every piece, so a stop takes effect within one piece of at most
                // the throttle's size.
                if (!keep_going(offset)) return Stopped{};
            }
        }
    }

    // The control check; see `Jobs::confirm_state`.
    bool keep_going(std::uint64_t offset) {
        // Given to `confirm_state`, so the removal happens while it still holds the job's entry.
        const auto stopping = [this](JobState state) {
            // Deleted before the entry goes, so a new job never sees the file vanish.
            if (state == JobState::cancelled) ::unlink(part_.c_str());
        };
        switch (context_.jobs.confirm_state(order_.slug, control_, stopping)) {
            case JobState::paused:
                emit(ProgressPhase::paused, offset, 0.0);
                return false;
            case JobState::cancelled:
                // A cancelled job reports no bytes done, since its partial file is gone.
                emit_game_progress(*context_.events, order_.slug, ProgressPhase::cancelled, 0,
                                   order_.size, 0.0);
                return false;
            // Any other state lets the download go on.
            default:
                return true;
        }
    }

    void install(std::optional<std::string> part_digest) {
        emit(ProgressPhase::verify, order_.size, 0.0);
        // Everything the install needs is captured by value, so the blocking task does not read
        // `order_` or `context_` through this job. The expected digest is lower-cased first.
        auto installed = context_.runtime->run_blocking(
            [events = context_.events, folder = order_.folder, slug = order_.slug,
             digest = lower_case(order_.sha256), launch = order_.launch, version = order_.version,
             part_digest = std::move(part_digest)] {
                return install_archive(*events, folder, slug, digest, launch, version, part_digest);
            });
        // An empty outer result means the runtime produced no answer from the task; an inner error
        // carries the install step's own code.
        if (!installed) return fail(Error::internal_error);
        if (!*installed) return fail(installed->error());
        // The entry goes before the "installed" event, like in `fail`.
        context_.jobs.finish(order_.slug, control_);
        emit(ProgressPhase::installed, order_.size, 0.0);
    }

    // The entry goes before the final event, so that the page, once it hears the job ended,
    // can always start a new one.
    void fail(const ErrorCode& code) {
        context_.jobs.finish(order_.slug, control_);
        // An error event reports no bytes done, whatever was already on disk.
        send_game_progress(*context_.events, GameProgress{.slug = order_.slug,
                                                          .phase = ProgressPhase::error,
                                                          .done = 0,
                                                          .total = order_.size,
                                                          .speed = 0.0,
                                                          .error = std::string(code.text())});
    }

    void emit(ProgressPhase phase, std::uint64_t done, double speed) {
        emit_game_progress(*context_.events, order_.slug, phase, done, order_.size, speed);
    }

    // Every HTTP read and sleep of the job watches this same token.
    std::stop_token stop_token() const { return context_.runtime->stop_token(); }

    // A reference: `download_job` keeps the caller's context alive for the whole run.
    const DownloadContext& context_;
    std::shared_ptr<JobControl> control_;
    DownloadOrder order_;
    fs::path part_;
};

}  // namespace

// The job lives only for this call and runs to its end in the caller's thread.
void download_job(const DownloadContext& context, std::shared_ptr<JobControl> control,
                  DownloadOrder order) {
    Job(context, std::move(control), std::move(order)).run();
}

}  // namespace zumi
