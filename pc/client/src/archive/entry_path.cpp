/*
 * Turns a ZIP entry name into path components below the extraction folder, splitting on both slash
 * kinds. Names that hold NUL, start with a drive or a separator, or climb above the folder are
 * refused.
 */
#include "client/src/archive/entry_path.hpp"

namespace zumi {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool has_drive_prefix(std::string_view name) {
    if (name.size() < 2 || name[1] != ':') return false;
    const char letter = name[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

}  // namespace

std::optional<std::vector<std::string>> safe_entry_components(std::string_view name) {
    if (name.find('\0') != std::string_view::npos || has_drive_prefix(name) ||
        (!name.empty() && is_separator(name.front()))) {
        return std::nullopt;
    }
    std::vector<std::string> components;
    std::size_t start = 0;
    // The loop runs while start <= size so that the last part is read. For example, "a/./b/../c"
    // gives the parts a, ., b, .., c and leaves [a, c].
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !is_separator(name[end])) ++end;
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A leading ".." is refused, as in "../x", and so is one that climbs out after
            // popping, as in "a/../../x".
            if (components.empty()) return std::nullopt;
            components.pop_back();
        } else {
            components.emplace_back(part);
        }
    }
    return components;
}

bool names_folder(std::string_view name) {
    return !name.empty() && is_separator(name.back());
}

}  // namespace zumi
