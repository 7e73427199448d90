/*
 * Wraps text in a JsonText only after the JSON parser accepts it whole.
 */
#include "shell/json_text.hpp"

#include <nlohmann/json.hpp>

namespace zumi {

std::optional<JsonText> JsonText::from(std::string text) {
    if (!nlohmann::json::accept(text)) return std::nullopt;
    return JsonText(Checked{}, std::move(text));
}

}  // namespace zumi
