#pragma once
// Typed reading of a command's arguments by key. A failure is the shell's rejection text, naming
// the command and the key. Optional arguments are absent when the key is missing or holds null.
//
// Supported types: bool, std::string, std::uint64_t, std::int64_t, std::vector<std::string>,
// std::vector<std::uint64_t>, std::vector<std::int64_t> and Json (any value; as a required
// argument it must not be null). Integers are JSON numbers without fraction or exponent, in range.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/invocation.hpp"

namespace zumi {

template <class T>
using Arg = std::expected<T, std::string>;

template <class T>
Arg<T> arg(const Invocation& call, std::string_view key);

template <class T>
Arg<std::optional<T>> optional_arg(const Invocation& call, std::string_view key);

}  // namespace zumi
