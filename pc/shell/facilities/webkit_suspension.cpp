#include "shell/facilities/webkit_suspension.hpp"

namespace zumi::shell {

WebKitSuspension::WebKitSuspension(WebKitWebView* view) : view_(view) {
    // The window may be gone before us: then the pointer clears itself and calls do nothing.
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

WebKitSuspension::~WebKitSuspension() {
    if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void WebKitSuspension::set_suspended(bool suspended) {
    count(suspended);
    if (!view_) return;
    WebKitWebContext* context = webkit_web_view_get_context(view_);
    if (suspended) {
        // Hiding the view unsets its window's focus widget, and showing it does not set it back:
        // the page would stay unfocused when the window comes back, and its first key lost.
        if (gtk_widget_get_visible(GTK_WIDGET(view_))) {
            had_focus_ = gtk_widget_is_focus(GTK_WIDGET(view_));
        }
        gtk_widget_hide(GTK_WIDGET(view_));
        if (!cache_model_before_) cache_model_before_ = webkit_web_context_get_cache_model(context);
        webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    } else {
        if (cache_model_before_) {
            webkit_web_context_set_cache_model(context, *cache_model_before_);
            cache_model_before_.reset();
        }
        gtk_widget_show(GTK_WIDGET(view_));
        if (had_focus_) gtk_widget_grab_focus(GTK_WIDGET(view_));
        had_focus_ = false;
    }
}

}  // namespace zumi::shell
