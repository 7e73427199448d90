#pragma once

#include <gtk/gtk.h>

#include "shell/facilities/post_to_main.hpp"

namespace zumi::shell::testing {

// What the application frame does for real: queue work on the default main context.
inline PostToMain gtk_poster() {
    return [](std::function<void()> work) {
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(work)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    };
}

}  // namespace zumi::shell::testing
