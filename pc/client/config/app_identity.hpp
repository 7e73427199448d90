#pragma once
// Who the client is: the identifier that names its folders under the user's application-data
// folders ("session.json", the settings files).

#include <string_view>

namespace zumi {

inline constexpr std::string_view kApplicationIdentifier = "mg.zumistore.client";

}  // namespace zumi
