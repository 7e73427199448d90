#pragma once

#include <cstdint>
#include <vector>

namespace zumi::shell {

// A picture as straight (not premultiplied) RGBA bytes, row after row, 4 bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool valid() const {
        return width > 0 && height > 0 &&
               pixels.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

}  // namespace zumi::shell
