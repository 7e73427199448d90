#pragma once
// The asset embedder's work: every file of a page's output folder becomes one Brotli stream
// (quality 11, 22-bit window) with its decoded size, written out as a C++ source that defines
// an AssetTable sorted by path.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zumi::tools {

struct PackedFile {
    std::string path;    // "/" + the path under the folder, with forward slashes
    std::string stream;  // Brotli
    std::size_t size;    // decoded size
};

inline constexpr int brotli_quality = 11;
inline constexpr int brotli_window_bits = 22;

std::expected<std::string, std::string> brotli_compress(std::string_view data);

// Every regular file under `folder`, sorted by path.
std::expected<std::vector<PackedFile>, std::string> pack_folder(
    const std::filesystem::path& folder);

// A C++ source defining `zumi::AssetTable zumi::<function_name>()` over `files`.
std::string generated_source(const std::vector<PackedFile>& files, std::string_view function_name);

}  // namespace zumi::tools
