/*
 * Sends desktop notifications through libnotify. show only queues work on the main thread, where
 * send_notification repairs invalid UTF-8 in the title and body, escapes the body when the server
 * advertises body markup, and shows and then releases the notification.
 */
#include "shell/facilities/libnotify_notifications.hpp"

#include <libnotify/notify.h>

#include <cstring>
#include <utility>

namespace zumi::shell {
namespace {

// Asks the server for its capabilities on every notification and looks for the one that means
// bodies are read as markup. The list and its strings are freed here.
bool server_reads_body_markup() {
    GList* caps = notify_get_server_caps();
    bool markup = false;
    for (GList* cap = caps; cap; cap = cap->next) {
        if (std::strcmp(static_cast<const char*>(cap->data), "body-markup") == 0) markup = true;
    }
    g_list_free_full(caps, g_free);
    return markup;
}

// D-Bus carries only valid UTF-8.
std::string valid_utf8(const std::string& text) {
    // Invalid byte sequences are replaced rather than rejected, so any input produces some text.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

std::string escape_markup(const std::string& text) {
    gchar* escaped = g_markup_escape_text(text.data(), static_cast<gssize>(text.size()));
    std::string result(escaped);
    g_free(escaped);
    return result;
}

void send_notification(const std::string& title, const std::string& body) {
    std::string shown_body = valid_utf8(body);
    // Escaping happens after the UTF-8 repair, so a body like "a < b" reaches a markup-reading
    // server as "a &lt; b" and is shown literally.
    if (server_reads_body_markup()) shown_body = escape_markup(shown_body);
    NotifyNotification* notification =
        notify_notification_new(valid_utf8(title).c_str(), shown_body.c_str(), nullptr);
    notify_notification_show(notification, nullptr);  // no server, no notification: ignored
    g_object_unref(notification);
}

}  // namespace

LibnotifyNotifications::LibnotifyNotifications(const std::string& app_name, PostToMain post_to_main)
    : post_to_main_(std::move(post_to_main)) {
    // Initialisation runs once per process, so a later instance keeps the first application name.
    if (!notify_is_initted()) notify_init(app_name.c_str());
}

void LibnotifyNotifications::show(std::string title, std::string body) {
    post_to_main_(
        [title = std::move(title), body = std::move(body)] { send_notification(title, body); });
}

}  // namespace zumi::shell
