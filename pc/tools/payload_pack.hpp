#pragma once
// The payload packer's work: the client program becomes one xz stream (CRC64 check, one LZMA2
// filter with a 64 MiB dictionary), written out as a C++ source that defines
// `zumi::installer::client_payload()` with the stream and the program's size.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zumi::tools {

inline constexpr std::uint32_t payload_dictionary_bytes = 64u << 20;

struct XzOptions {
    std::uint32_t preset = 6;  // the match finder and its depth; the dictionary is set apart
    std::uint32_t dictionary_bytes = payload_dictionary_bytes;
};

std::expected<std::string, std::string> xz_compress(std::string_view data,
                                                    const XzOptions& options = {});

std::string payload_source(std::string_view stream, std::uint64_t decoded_size);

}  // namespace zumi::tools
