#pragma once
// Window and tray pictures from PNG files compiled into a program.

#include <cstdint>
#include <optional>
#include <span>

#include "shell/config.hpp"

namespace zumi {

// The picture as rows of RGBA pixels; none when the bytes are no PNG the decoder can read.
std::optional<Icon> icon_from_png(std::span<const std::uint8_t> png);

}  // namespace zumi
