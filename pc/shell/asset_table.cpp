/*
 * Serves the page files compiled into the program. A lookup is a binary search over entries sorted
 * by path, and resolve adds HTML-style fallbacks on top of it. decode_asset inflates one Brotli
 * stream and insists on the recorded size, and media_type_for maps a path's last extension to the
 * type served.
 */
#include "shell/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace zumi {

const AssetEntry* AssetTable::find(std::string_view path) const {
    // lower_bound needs the entries sorted by plain byte comparison of the path; it yields the
    // first entry not below the path, so equality is still checked.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const AssetEntry& e, std::string_view p) { return e.path < p; });
    return it != entries_.end() && it->path == path ? &*it : nullptr;
}

const AssetEntry* AssetTable::resolve(std::string_view path) const {
    // An empty request becomes "/", which keeps back() below valid. For "/docs" the lookups are
    // "/docs", "/docs.html", "/docs/index.html" and then "/index.html". For "/docs/" the third
    // lookup is "/docs/index.html".
    std::string wanted(path.empty() ? "/" : path);
    if (const AssetEntry* e = find(wanted)) return e;
    if (const AssetEntry* e = find(wanted + ".html")) return e;
    const bool dir = wanted.back() == '/';
    if (const AssetEntry* e = find(wanted + (dir ? "index.html" : "/index.html"))) return e;
    return find("/index.html");
}

std::expected<std::string, std::string> decode_asset(const AssetEntry& entry) {
    // One spare byte shows a stream that decodes to more than the recorded size.
    std::string out(entry.size + 1, '\0');
    std::size_t decoded = out.size();
    const auto result = BrotliDecoderDecompress(
        entry.stream.size(), reinterpret_cast<const uint8_t*>(entry.stream.data()), &decoded,
        reinterpret_cast<uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size) {
        return std::unexpected("damaged asset " + std::string(entry.path));
    }
    // Drops the spare byte once the exact size is confirmed.
    out.resize(entry.size);
    return out;
}

std::string_view media_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webp", "image/webp"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/vnd.microsoft.icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"},
    }};
    // Only a dot after the last slash starts an extension: "/img/logo.png" gives image/png, while
    // "/a.b/file" has none and gets application/octet-stream. The match is case-sensitive, so
    // ".PNG" also falls through.
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const auto ext = path.substr(dot);
        for (const auto& [suffix, type] : types) {
            if (suffix == ext) return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace zumi
