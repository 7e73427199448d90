/*
 * Checks a page's calls against a Grant. A command passes only when its wire name is listed
 * exactly. A URL is in scope when any glob pattern matches it, so an empty scope admits none.
 */
#include "shell/grant.hpp"

#include <algorithm>

namespace zumi {

bool Grant::allows(std::string_view wire_name) const {
    return std::find(commands.begin(), commands.end(), wire_name) != commands.end();
}

bool Grant::url_in_scope(std::string_view url) const {
    return std::any_of(opener_url_scope.begin(), opener_url_scope.end(),
                       [&](const std::string& pattern) { return glob_match(pattern, url); });
}

bool glob_match(std::string_view pattern, std::string_view text) {
    // Iterative match with back-tracking to the last star.
    std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // The last star takes one more character: "a*c" on "abxc" lets it take "b", then "bx",
            // then "c" matches.
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars match empty text; an empty pattern matches only empty text.
    return p == pattern.size();
}

}  // namespace zumi
