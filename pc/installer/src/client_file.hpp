#pragma once
// Writing the client program from the payload: decoded into "Zumi Store.exe.part" in the install
// folder, flushed, closed and renamed over "Zumi Store.exe".

#include <expected>
#include <filesystem>
#include <string>

#include "installer/src/client_payload.hpp"
#include "installer/src/progress.hpp"

namespace zumi::installer {

// Sends ("copy", pct) after each chunk written, pct rising from 0.05 to 0.8 with the bytes
// written. Failure: the step's failure text.
std::expected<void, std::string> write_client_file(const std::filesystem::path& dir,
                                                   const ClientPayload& payload,
                                                   const ProgressSink& progress);

// The share of the work done once `written` of `payload_size` bytes are written.
double copy_progress(std::uint64_t written, std::uint64_t payload_size);

}  // namespace zumi::installer
