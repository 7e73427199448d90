#pragma once
// The client's window icon set, compiled in from the page's icon pictures.

#include <array>
#include <cstdint>
#include <span>

namespace zumi::client {

// The sizes of the set, in pixels square, smallest first: the desktop takes the one it draws.
inline constexpr std::array<int, 6> app_icon_sizes = {16, 24, 32, 48, 64, 256};

// The PNG files of the set, in the order of app_icon_sizes.
std::array<std::span<const std::uint8_t>, app_icon_sizes.size()> app_icon_pngs();

}  // namespace zumi::client
