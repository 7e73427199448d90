#pragma once
// GTK pictures over an Icon's pixels, for the window and the tray.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "shell/config.hpp"

namespace zumi {

// Whether the pixels fill the picture's size exactly.
inline bool has_valid_pixels(const Icon& icon) {
    return icon.width > 0 && icon.height > 0 &&
           icon.rgba.size() == std::size_t(icon.width) * std::size_t(icon.height) * 4;
}

// A new picture that reads the icon's pixels in place (the icon must outlive it), owned by the
// caller; null when the pixels do not fill the size.
inline GdkPixbuf* pixbuf_over(const Icon& icon) {
    if (!has_valid_pixels(icon)) return nullptr;
    return gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                    icon.height, icon.width * 4, nullptr, nullptr);
}

}  // namespace zumi
