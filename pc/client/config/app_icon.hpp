#pragma once
// The client's default window icon, compiled in from the page's icon set.

#include <cstdint>
#include <span>

namespace zumi::client {

// The size used where the desktop reports none.
inline constexpr int app_icon_size = 32;

// The PNG file of the icon at app_icon_size pixels square.
std::span<const std::uint8_t> app_icon_png();

}  // namespace zumi::client
