#include "main_loop.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace zumi::shell::testing {

void require_gtk() {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
}

bool run_loop_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A short timer keeps the loop from blocking forever when nothing else happens.
    const guint tick = g_timeout_add(
        10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(tick);
    return done();
}

}  // namespace zumi::shell::testing
