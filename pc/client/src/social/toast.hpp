#pragma once
// The desktop toast of a pushed notification: its title and body, chosen by the notification's
// `kind` and filled from its `data` object.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zumi {

struct ToastText {
    std::string title;
    std::string body;
    bool operator==(const ToastText&) const = default;
};

// Whether the notification asks for a toast: its member "push" is the literal true.
bool wants_toast(const nlohmann::json& notification);

// The toast of a notification (any JSON value; what is missing or of another type reads as
// the empty text).
ToastText toast_text(const nlohmann::json& notification);

// An amount in ariary as the toasts write it: the member `name` of `object` when it is an
// integer that fits 64 signed bits, else 0; groups of three characters counted from the right
// (the minus sign included) parted by U+202F, then " Ar". 1500 gives "1 500 Ar" with a narrow
// no-break space.
std::string format_price_mga(const nlohmann::json& object, std::string_view name);

}  // namespace zumi
