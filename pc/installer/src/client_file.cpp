/*
 * Streams the decoded client program into a .part file, reporting progress after each chunk, then
 * flushes it, closes it and renames it over the target name. The rename is reached only after
 * every chunk is written and the file is flushed and closed. A failure returns at once and may
 * leave the .part file behind, which open_program_file empties on the next attempt.
 */
#include "installer/src/client_file.hpp"

#include <algorithm>

#include "common/files/fd_io.hpp"
#include "installer/src/durable_file.hpp"
#include "installer/src/failure_text.hpp"
#include "installer/src/installer_identity.hpp"
#include "installer/src/payload_decoder.hpp"
#include "platform/os_error.hpp"

namespace zumi::installer {

// Maps the bytes written linearly onto 0.05 to 0.8 and caps the result at 0.8; for example, 500 of
// 1000 bytes gives 0.5 × 0.75 + 0.05 = 0.425. A zero size reports 0.8 at once instead of dividing
// by zero.
double copy_progress(std::uint64_t written, std::uint64_t payload_size) {
    constexpr double start = 0.05, end = 0.8;
    if (payload_size == 0) return end;
    return std::min(static_cast<double>(written) * 0.75 / static_cast<double>(payload_size) + start,
                    end);
}

std::expected<void, std::string> write_client_file(const std::filesystem::path& dir,
                                                   const ClientPayload& payload,
                                                   const ProgressSink& progress) {
    const auto target = dir / client_file_name;
    const auto part = dir / (std::string(client_file_name) + ".part");
    auto file = open_program_file(part);
    if (!file) return std::unexpected(fill(write_failure, file.error()));

    std::uint64_t written = 0;
    {
        PayloadDecoder decoder(payload.stream);
        for (;;) {
            auto chunk = decoder.next_chunk();
            if (!chunk) return std::unexpected(fill(damaged_failure, chunk.error()));
            // An empty chunk marks the end of the decoded stream.
            if (chunk->empty()) break;
            const std::string_view bytes(reinterpret_cast<const char*>(chunk->data()),
                                         chunk->size());
            if (auto ok = write_all(file->get(), bytes); !ok) {
                return std::unexpected(fill(write_failure, ok.error()));
            }
            written += chunk->size();
            progress("copy", copy_progress(written, payload.size));
        }
    }
    // Failures here reach the page as the bare OS text, not filled into a step template.
    if (auto ok = flush_and_close(*file); !ok) {
        return std::unexpected(platform::os_error_text(ok.error()));
    }
    if (auto ok = rename_durably(part, target); !ok) {
        return std::unexpected(platform::os_error_text(ok.error()));
    }
    return {};
}

}  // namespace zumi::installer
