/*
 * Checks a slug character by character against lower-case ASCII letters, digits and "-";
 * validate_slug turns a failure into invalid_slug.
 */
#include "client/src/downloads/slug.hpp"

#include <algorithm>

namespace zumi {

bool is_valid_slug(std::string_view slug) {
    return !slug.empty() && std::ranges::all_of(slug, [](char c) {
        return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    });
}

std::expected<void, ErrorCode> validate_slug(std::string_view slug) {
    if (!is_valid_slug(slug)) return std::unexpected(Error::invalid_slug);
    return {};
}

}  // namespace zumi
