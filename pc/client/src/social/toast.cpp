/*
 * Turns a pushed notification's JSON into a toast title and body. Every member is read
 * defensively: a missing member or one of another type reads as empty text or as zero, so any JSON
 * value still yields a toast. The kind picks a French template, filled from the data object.
 * Prices are read as signed 64-bit integers and written in groups of three.
 */
#include "client/src/social/toast.hpp"

#include <cstdint>
#include <limits>
#include <optional>

namespace zumi {

namespace {

constexpr std::string_view kNarrowNoBreakSpace = "\u202F";

// The member `name` of `object`, when `object` is an object that has it.
const nlohmann::json* member(const nlohmann::json& object, std::string_view name) {
    // Non-objects such as arrays, strings or null have no members, and the later find needs an
    // object.
    if (!object.is_object()) return nullptr;
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// The member's text when it is a string, else the empty text.
std::string text_of(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* value = member(object, name);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::optional<std::int64_t> amount_of(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* value = member(object, name);
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) {
        auto amount = value->get<std::uint64_t>();
        // An unsigned value above INT64_MAX, such as 2^63, cannot fit and reads as absent, which
        // the formatter turns into 0.
        if (amount > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(amount);
    }
    // Floats and non-numbers fail both checks and read as absent, so 1500.0 formats as "0 Ar".
    if (value->is_number_integer()) return value->get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

bool wants_toast(const nlohmann::json& notification) {
    const nlohmann::json* push = member(notification, "push");
    return push != nullptr && push->is_boolean() && push->get<bool>();
}

std::string format_price_mga(const nlohmann::json& object, std::string_view name) {
    const std::string digits = std::to_string(amount_of(object, name).value_or(0));
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before position i when the characters left from i number a multiple of
        // three. "1500" (size 4) gets one at i=1, giving "1 500". "-1500" (size 5) gets one at
        // i=2, giving "-1 500". "-100" gives "- 100".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += kNarrowNoBreakSpace;
        text += digits[i];
    }
    return text + " Ar";
}

ToastText toast_text(const nlohmann::json& notification) {
    const std::string kind = text_of(notification, "kind");
    // A static empty object, so that `data` can bind to a reference whether or not the
    // notification carries "data".
    static const nlohmann::json no_data = nlohmann::json::object();
    const nlohmann::json* data_member = member(notification, "data");
    const nlohmann::json& data = data_member != nullptr ? *data_member : no_data;
    auto text = [&data](std::string_view name) { return text_of(data, name); };

    if (kind == "purchase") {
        return {text("title") + " est dans ta bibliothèque", "Prêt à installer dans Zumi Store."};
    }
    if (kind == "wishlist_sale") {
        return {text("title") + " est en promotion", format_price_mga(data, "price_mga") +
                                                         " au lieu de " +
                                                         format_price_mga(data, "old_price_mga")};
    }
    if (kind == "studio_game") return {"Nouveau jeu de " + text("studio"), text("title")};
    if (kind == "friend_request") {
        return {text("display_name") + " veut être ton ami",
                "@" + text("username") + " · Réponds depuis le panneau Amis"};
    }
    if (kind == "friend_accepted") {
        return {text("display_name") + " a accepté ta demande d'ami", "Vous êtes maintenant amis."};
    }
    // Unknown kinds, including a missing kind read as empty text, fall to the team message. An
    // empty title there is replaced by the default.
    std::string title = text("title");
    return {title.empty() ? "Message de l'équipe" : std::move(title), text("body")};
}

}  // namespace zumi
