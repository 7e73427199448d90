#pragma once
// The failure a command answers, as tests write it: one of the client's codes, or the server's
// own.

#include <expected>
#include <string>
#include <string_view>

#include "client/src/error.hpp"

namespace zumi::testing {

inline std::unexpected<ErrorCode> code(Error error) {
    return std::unexpected(ErrorCode(error));
}
inline std::unexpected<ErrorCode> code(std::string_view server_code) {
    return std::unexpected(ErrorCode::from_server(std::string(server_code)));
}

}  // namespace zumi::testing
