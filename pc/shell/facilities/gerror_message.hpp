#pragma once

#include <glib.h>

#include <string>

namespace zumi::shell {

// The message of `error`, which is freed; "unknown error" when there is none.
inline std::string take_message(GError* error) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    return message;
}

}  // namespace zumi::shell
