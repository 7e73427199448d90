#pragma once
// The client's product identity; the application identifier is app_identity.hpp's.

#include <string_view>

namespace zumi::client {

inline constexpr std::string_view product_name = "Zumi Store";
inline constexpr std::string_view product_version = "0.1.0";
inline constexpr std::string_view package_name = "quorvenadlix-pc";
inline constexpr std::string_view package_description = "Client de bureau Quorvenadlix";

}  // namespace zumi::client
