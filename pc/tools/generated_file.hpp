#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace zumi::tools {

// Writes a generated source only when its text changed, so that builds stay incremental.
std::expected<void, std::string> write_generated_file(const std::filesystem::path& path,
                                                      std::string_view text);

}  // namespace zumi::tools
