/*
 * Streams an xz payload through liblzma. The constructor sets up a single-stream decoder.
 * next_chunk feeds it the payload one input window at a time and returns whatever lands in the
 * reused output buffer. fail records the error and frees the decoder. failure_ and ended_ persist:
 * once either is set, every later call returns the same error or an empty span without touching
 * lzma_.
 */
#include "installer/src/payload_decoder.hpp"

#include <algorithm>
#include <cstdint>

namespace zumi::installer {

std::optional<std::string_view> decoder_failure_text(lzma_ret ret) {
    switch (ret) {
        case LZMA_DATA_ERROR: return "lzma data error";
        case LZMA_OPTIONS_ERROR: return "invalid options";
        case LZMA_FORMAT_ERROR: return "stream/file format not recognized";
        case LZMA_MEMLIMIT_ERROR: return "memory limit reached";
        case LZMA_MEM_ERROR: return "can't allocate memory";
        case LZMA_PROG_ERROR: return "liblzma internal error";
        case LZMA_NO_CHECK: return "no integrity check was available";
        case LZMA_UNSUPPORTED_CHECK: return "liblzma not built with check support";
        default: return std::nullopt;
    }
}

PayloadDecoder::PayloadDecoder(std::string_view stream, std::size_t input_window)
    : stream_(stream),
      window_(std::max<std::size_t>(input_window, 1)),
      output_(payload_output_buffer_bytes) {
    // One stream, no memory limit, no flags: no concatenation and no check warnings.
    const lzma_ret ret = lzma_stream_decoder(&lzma_, UINT64_MAX, 0);
    if (ret != LZMA_OK) {
        // value_or covers an init code that has no description, which is reported as an allocation
        // failure.
        failure_ = std::string(decoder_failure_text(ret).value_or("can't allocate memory"));
    }
}

PayloadDecoder::~PayloadDecoder() {
    lzma_end(&lzma_);
}

std::expected<std::span<const std::byte>, std::string> PayloadDecoder::fail(std::string text) {
    failure_ = std::move(text);
    lzma_end(&lzma_);
    return std::unexpected(failure_);
}

std::expected<std::span<const std::byte>, std::string> PayloadDecoder::next_chunk() {
    if (!failure_.empty()) return std::unexpected(failure_);
    if (ended_) return std::span<const std::byte>();
    for (;;) {
        // Refills only after the decoder has consumed the previous window. For example, a
        // 20000-byte payload with an 8192-byte window is fed as 8192, 8192 and 3616 bytes.
        if (lzma_.avail_in == 0 && offset_ < stream_.size()) {
            const std::size_t n = std::min(window_, stream_.size() - offset_);
            lzma_.next_in = reinterpret_cast<const std::uint8_t*>(stream_.data() + offset_);
            lzma_.avail_in = n;
            offset_ += n;
        }
        // LZMA_FINISH once the last window is handed over lets the decoder report a truncated
        // stream instead of waiting for more input.
        const bool payload_exhausted = offset_ == stream_.size();
        const std::size_t input_before = lzma_.avail_in;
        lzma_.next_out = reinterpret_cast<std::uint8_t*>(output_.data());
        lzma_.avail_out = output_.size();
        const lzma_ret ret = lzma_code(&lzma_, payload_exhausted ? LZMA_FINISH : LZMA_RUN);
        if (auto text = decoder_failure_text(ret)) return fail(std::string(*text));
        const std::span<const std::byte> chunk(output_.data(), output_.size() - lzma_.avail_out);

        if (ret == LZMA_STREAM_END) {
            // Bytes after the stream's end mean the payload is not what the build packed.
            if (lzma_.avail_in != 0 || !payload_exhausted) return fail("corrupt xz stream");
            ended_ = true;
            lzma_end(&lzma_);
            return chunk;
        }
        // A non-empty chunk is returned at once, even with input left. The next call resumes from
        // lzma_.next_in without a refill.
        if (!chunk.empty()) return chunk;
        // Nothing produced: the payload (not merely the input window) must still hold bytes.
        if (lzma_.avail_in == 0 && payload_exhausted) return fail("premature eof");
        // Input is left but none was consumed and nothing was produced, so the decoder cannot
        // progress. Failing here stops an endless loop.
        if (lzma_.avail_in != 0 && lzma_.avail_in == input_before) {
            return fail("corrupt xz stream");
        }
    }
}

}  // namespace zumi::installer
