// libFuzzer target: any bytes as the registry's store file. A file the decoder accepts must be
// exactly what the encoder writes for the tree it read, so nothing is lost or invented when the
// store is written back. The fuzz build (ZUMI_FUZZ) builds and runs it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry_tree.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto root = zumi::platform::decode_registry(bytes);
    if (root && zumi::platform::encode_registry(*root) != bytes) std::abort();
    return 0;
}
