#pragma once
// The page's files compiled into the program: each one Brotli stream with its decoded size,
// looked up by its absolute path ("/index.html"). Tables are generated at build time by the
// asset embedder of pc/tools from a page's output folder.

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace zumi {

struct AssetEntry {
    std::string_view path;    // "/" followed by the file's path under the output folder
    std::string_view stream;  // one complete Brotli stream
    std::size_t size;         // the decoded size in bytes
};

// A view over a generated table whose entries are sorted by path (byte order).
class AssetTable {
  public:
    AssetTable() = default;
    explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

    std::span<const AssetEntry> entries() const { return entries_; }
    const AssetEntry* find(std::string_view path) const;

    // The entry that answers a request for `path`: the path itself, then the path with ".html",
    // then with "/index.html" appended, and last the start page "/index.html"; null when the
    // table holds none of them.
    const AssetEntry* resolve(std::string_view path) const;

  private:
    std::span<const AssetEntry> entries_;
};

// Decompresses one entry; fails when the stream is damaged or does not give `size` bytes.
std::expected<std::string, std::string> decode_asset(const AssetEntry& entry);

// The media type served for a path, by its extension.
std::string_view media_type_for(std::string_view path);

}  // namespace zumi
