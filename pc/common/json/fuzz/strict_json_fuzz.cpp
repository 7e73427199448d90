// libFuzzer target: any bytes as a JSON text for the strict reader. nlohmann's own parser
// referees: a text the reader takes must be one JSON value to it too, with the same value, and
// a text it takes (no byte-order mark, no NUL byte) may be refused only for its depth. What the
// reader takes is written back and read again unchanged, as a whole value and as records of
// every member kind (floats beyond the 32-bit range aside). The fuzz build (ZUMI_FUZZ) builds and runs it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "common/json/tests/records.hpp"

namespace {

using namespace zumi::json;

void check(bool holds) {
    if (!holds) std::abort();
}

// Read, written, and read and written again: the same text both times. A float beyond the
// 32-bit range reads as infinity and is written as null, which a float member refuses.
template <class Record>
void check_record_round_trip(std::string_view text) {
    const auto record = read<Record>(text);
    if (!record) return;
    const std::string written = write(*record);
    check(parse_value(written).has_value());
    const auto again = read<Record>(written);
    check(again ? write(*again) == written : again.error().fault == Fault::null_not_allowed);
}

void check_value(std::string_view text) {
    const auto value = parse_value(text);
    const bool referee_accepts = nlohmann::json::accept(text.begin(), text.end());
    if (value) {
        check(referee_accepts);
        check(dump_compact(*value) == dump_compact(nlohmann::json::parse(text.begin(), text.end())));
        check(parse_value(dump_compact(*value)) == value);
    } else if (referee_accepts && !text.starts_with("\xEF\xBB\xBF") &&
               text.find('\0') == std::string_view::npos) {
        const auto tokens = tokenize(text);
        check(!tokens && tokens.error().fault == Fault::too_deep);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_value(text);
    check_record_round_trip<test::Game>(text);
    check_record_round_trip<test::Widths>(text);
    check_record_round_trip<test::LiveEvent>(text);
    return 0;
}
