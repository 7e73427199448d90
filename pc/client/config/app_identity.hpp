#pragma once
// The client's identity. The application identifier names the client's folders under the
// roaming and local application-data folders and the web engine's data folder.

#include <string_view>

namespace zumi::client {

inline constexpr std::string_view product_name = "Zumi Store";
inline constexpr std::string_view product_version = "0.1.0";
inline constexpr std::string_view app_identifier = "com.quorvenadlix.zumistore";
inline constexpr std::string_view package_name = "quorvenadlix-pc";
inline constexpr std::string_view package_description = "Client de bureau Quorvenadlix";

}  // namespace zumi::client
