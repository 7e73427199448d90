// libFuzzer target: any bytes as an event-stream body. The first byte chooses where the rest is
// cut in two; the events must be the same as those of the whole body fed at once, and every
// name and data must be well-formed UTF-8. The fuzz build (ZUMI_FUZZ) builds and runs it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/src/social/event_stream.hpp"
#include "common/files/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = data[0] % (body.size() + 1);

    zumi::EventStreamParser whole;
    const auto expected = whole.feed(body);

    zumi::EventStreamParser pieces;
    auto events = pieces.feed(body.substr(0, cut));
    for (auto& event : pieces.feed(body.substr(cut))) events.push_back(std::move(event));

    if (events != expected || pieces.pending() != whole.pending()) std::abort();
    for (const auto& event : events) {
        if (!zumi::is_valid_utf8(event.name)) std::abort();
        if (event.data && !zumi::is_valid_utf8(*event.data)) std::abort();
    }
    return 0;
}
