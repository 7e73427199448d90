#pragma once
// Random bytes from the kernel's generator, for tokens, verifiers and unique names.
// One failure policy: a caller either gets the whole buffer filled or an error, never a
// buffer that was left partly or wholly unfilled.

#include <cstddef>
#include <expected>
#include <span>
#include <system_error>
#include <vector>

namespace zumi {

// Fills `out` completely; on failure its contents are unspecified and must not be used.
std::expected<void, std::error_code> fill_random(std::span<unsigned char> out);

std::expected<std::vector<unsigned char>, std::error_code> random_bytes(std::size_t count);

}  // namespace zumi
