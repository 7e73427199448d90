/*
 * Reads the current file and rewrites it only when the text differs, so an unchanged file keeps
 * its timestamp.
 */
#include "tools/generated_file.hpp"

#include <fstream>
#include <iterator>

namespace zumi::tools {

std::expected<void, std::string> write_generated_file(const std::filesystem::path& path,
                                                      std::string_view text) {
    // A missing file leaves previous empty.
    std::ifstream old(path, std::ios::binary);
    const std::string previous((std::istreambuf_iterator<char>(old)),
                               std::istreambuf_iterator<char>());
    if (previous == text) return {};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checks the stream after close(), so flush failures count too.
    if (!out) return std::unexpected("cannot write " + path.string());
    return {};
}

}  // namespace zumi::tools
