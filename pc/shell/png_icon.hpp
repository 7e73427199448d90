#pragma once
// Window and tray pictures from PNG files compiled into a program.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "shell/config.hpp"

namespace zumi {

// The picture as rows of RGBA pixels; none when the bytes are no PNG the decoder can read.
std::optional<Icon> icon_from_png(std::span<const std::uint8_t> png);

// The pictures of an icon set, in order; those that do not decode are left out.
std::vector<Icon> icons_from_pngs(std::span<const std::span<const std::uint8_t>> pngs);

}  // namespace zumi
