#pragma once
// Decodes the client payload as a stream, one chunk at a time: the compressed bytes are read in
// place through an input window of at most 8 KiB, and one 256 KiB output buffer, reused for every
// chunk, is the only large allocation besides the decoder's own dictionary. The client program
// is never held whole.

#include <lzma.h>

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zumi::installer {

inline constexpr std::size_t payload_input_window_bytes = 8192;
inline constexpr std::size_t payload_output_buffer_bytes = 262144;

class PayloadDecoder {
  public:
    explicit PayloadDecoder(std::string_view stream,
                            std::size_t input_window = payload_input_window_bytes);
    ~PayloadDecoder();  // the decoder's memory goes with it, whatever the outcome
    PayloadDecoder(const PayloadDecoder&) = delete;
    PayloadDecoder& operator=(const PayloadDecoder&) = delete;

    // The next decoded bytes, valid until the next call; empty once the stream has ended. A
    // failure is the decoder's description ("premature eof", "lzma data error", ...); the
    // decoder then stays failed.
    std::expected<std::span<const std::byte>, std::string> next_chunk();

  private:
    std::expected<std::span<const std::byte>, std::string> fail(std::string text);

    std::string_view stream_;
    std::size_t window_;
    std::size_t offset_ = 0;  // payload bytes handed to the decoder so far
    lzma_stream lzma_ = LZMA_STREAM_INIT;
    std::vector<std::byte> output_;
    std::string failure_;
    bool ended_ = false;
};

// The description of a decoder result that is a failure; none for LZMA_OK, LZMA_STREAM_END,
// LZMA_GET_CHECK and LZMA_BUF_ERROR, which only lead to the checks on output and input.
std::optional<std::string_view> decoder_failure_text(lzma_ret ret);

}  // namespace zumi::installer
