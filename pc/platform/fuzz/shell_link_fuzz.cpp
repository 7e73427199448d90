// libFuzzer target: any bytes as a shell link file. A link the decoder accepts has well-formed
// UTF-8 texts, and written again by the encoder (when it holds nothing that the encoder leaves
// out) it reads back the same. The fuzz build (ZUMI_FUZZ) builds and runs it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/files/utf8.hpp"
#include "platform/shell_link_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zumi::platform;
    const auto link =
        decode_shell_link(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!link) return 0;
    for (const auto* text : {&link->name, &link->relative_path, &link->working_dir,
                             &link->arguments, &link->icon_location}) {
        if (!zumi::is_valid_utf8(*text)) std::abort();
    }
    for (const LinkItem& item : link->items) {
        if (!zumi::is_valid_utf8(item.name)) std::abort();
    }
    if (link->flags & kHasLinkInfo) return 0;  // a structure the encoder does not write
    const auto again = encode_shell_link(*link);
    if (!again || decode_shell_link(*again) != link) std::abort();
    return 0;
}
