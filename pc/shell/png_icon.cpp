/*
 * Turns PNG bytes into tightly packed RGBA rows for an Icon. decode refuses bytes without the
 * closing IEND chunk. It feeds the rest to a GdkPixbuf PNG loader and returns a copy with an alpha
 * channel. icon_from_png then copies each row without the pixbuf's padding, and icons_from_pngs
 * keeps the icons that decode, in order.
 */
#include "shell/png_icon.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>

namespace zumi {

namespace {

// A whole PNG file ends with its empty IEND chunk; the decoder would take a cut file for a
// picture with missing rows.
bool ends_whole(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // Strictly greater: bytes that are only this chunk, or shorter, are not a whole file.
    return png.size() > sizeof iend && std::equal(std::begin(iend), std::end(iend),
                                                  png.end() - sizeof iend);
}

GdkPixbuf* decode(std::span<const std::uint8_t> png) {
    if (!ends_whole(png)) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) return nullptr;
    const bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    // The loader owns its pixbuf, so it is read only after both write and close succeeded; the
    // alpha copy outlives the loader's unref below.
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    // The picture with an alpha channel, owned by the caller.
    if (pixbuf != nullptr) pixbuf = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace

std::optional<Icon> icon_from_png(std::span<const std::uint8_t> png) {
    GdkPixbuf* pixbuf = decode(png);
    if (pixbuf == nullptr) return std::nullopt;
    Icon icon{.width = gdk_pixbuf_get_width(pixbuf),
              .height = gdk_pixbuf_get_height(pixbuf),
              .rgba = {}};
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const std::size_t row_bytes = std::size_t(icon.width) * 4;
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    icon.rgba.resize(row_bytes * icon.height);
    for (int y = 0; y < icon.height; ++y) {
        // The rowstride may exceed width × 4 because of padding; for width 3 only 12 bytes of each
        // stride-long row are copied.
        std::memcpy(icon.rgba.data() + row_bytes * y, pixels + std::size_t(stride) * y, row_bytes);
    }
    g_object_unref(pixbuf);
    return icon;
}

std::vector<Icon> icons_from_pngs(std::span<const std::span<const std::uint8_t>> pngs) {
    std::vector<Icon> icons;
    for (const auto& png : pngs) {
        if (auto icon = icon_from_png(png)) icons.push_back(std::move(*icon));
    }
    return icons;
}

}  // namespace zumi
