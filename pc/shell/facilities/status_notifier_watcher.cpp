/*
 * Checks over the session bus whether a status-notifier watcher and host exist, and keeps one tray
 * item of this process listed with the watcher. check_status_notifier_host makes two blocking
 * calls: NameHasOwner on the bus daemon, then a property read on the watcher. WatcherRegistration
 * runs on the GLib main loop. A timer tick starts an asynchronous read of the watcher's item list,
 * and on_items looks for this connection's item and either stops the timer or sends a
 * registration, whose outcome a later tick reads. One cancellable shared by all calls lets the
 * destructor cut off replies still under way.
 */
#include "shell/facilities/status_notifier_watcher.hpp"

#include <string_view>
#include <utility>

#include "shell/facilities/gerror_message.hpp"

namespace zumi::shell {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr int kBusCallTimeoutMs = 2000;

// Arguments for org.freedesktop.DBus.Properties.Get: the watcher's name, which also serves as its
// interface name, then the property name.
GVariant* watcher_property_parameters(const char* property) {
    return g_variant_new("(ss)", kWatcherName, property);
}

// Whether the watcher's entry names the item `path` of the connection `owner`. Watchers list
// an item registered by its path as the owner's bus name followed by the path.
bool names_item(std::string_view entry, std::string_view owner, std::string_view path) {
    // Example: owner ":1.5" (4 chars) and path "/Item" (5 chars) match the entry ":1.5/Item" (9
    // chars). The length test keeps an entry such as ":1.5/x/Item" from matching through prefix
    // and suffix alone.
    return entry == owner || (entry.size() == owner.size() + path.size() &&
                              entry.starts_with(owner) && entry.ends_with(path));
}

}  // namespace

std::expected<void, std::string> check_status_notifier_host(GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* owned = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, &error);
    // Stays FALSE when the call fails, so a failed query and a missing owner both take the branch
    // below; only `error` tells them apart.
    gboolean has_watcher = FALSE;
    if (owned) {
        g_variant_get(owned, "(b)", &has_watcher);
        g_variant_unref(owned);
    }
    if (!has_watcher) {
        if (error) return std::unexpected("session bus query failed: " + take_message(error));
        return std::unexpected(std::string("no status notifier watcher (") + kWatcherName +
                               ") on the session bus");
    }

    // `error` is still null here, because reaching this line needs has_watcher, which needs the
    // first call to have succeeded.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
        watcher_property_parameters("IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, &error);
    if (!reply)
        return std::unexpected("status notifier watcher did not answer: " + take_message(error));
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // A value of any type other than boolean counts as no host.
    const bool host =
        g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    if (!host) return std::unexpected("no status notifier host is registered");
    return {};
}

WatcherRegistration::WatcherRegistration(GDBusConnection* bus, std::string item_path,
                                         std::chrono::milliseconds period, int checks)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))),
      item_path_(std::move(item_path)),
      cancellable_(g_cancellable_new()),
      checks_left_(checks) {
    // The first check comes one period after construction, not at once. The timer carries `this`,
    // so the object must stay in place until its destructor removes the timer.
    timer_ = g_timeout_add(static_cast<guint>(period.count()), on_tick, this);
}

WatcherRegistration::~WatcherRegistration() {
    // The timer goes first, so no tick can start a new read after the cancel below.
    stop();
    // A read still under way ends with "cancelled" and no longer reaches this object.
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    g_object_unref(bus_);
}

void WatcherRegistration::stop() {
    // std::exchange zeroes timer_ before the removal, so a second stop() does nothing.
    if (timer_ != 0) g_source_remove(std::exchange(timer_, 0));
}

gboolean WatcherRegistration::on_tick(gpointer data) {
    auto* self = static_cast<WatcherRegistration*>(data);
    // Checks used up: the source ends itself by returning G_SOURCE_REMOVE, and timer_ is zeroed so
    // stop() does not remove it a second time.
    if (self->checks_left_ == 0) {
        self->timer_ = 0;
        return G_SOURCE_REMOVE;
    }
    // While a read is in flight, a tick neither spends a check nor starts another read; a reply
    // may take up to 2000 ms, longer than a short period. Example: checks 3 and period 500 ms with
    // quick replies give reads at 0.5, 1.0 and 1.5 s, and the tick at 2.0 s ends the timer.
    if (!self->reading_) {
        --self->checks_left_;
        self->reading_ = true;
        g_dbus_connection_call(
            self->bus_, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
            watcher_property_parameters("RegisteredStatusNotifierItems"), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, self->cancellable_, on_items, self);
    }
    return G_SOURCE_CONTINUE;
}

void WatcherRegistration::on_items(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // Tested before `self` is touched: a cancel comes from the destructor, after which `data` may
    // point at a destroyed object.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_error_free(error);
        return;
    }
    auto* self = static_cast<WatcherRegistration*>(data);
    // Cleared on every outcome but cancel, so the next tick may read again.
    self->reading_ = false;
    if (!reply) {  // the watcher is gone or busy: the next check asks again
        g_error_free(error);
        return;
    }

    GVariant* items = nullptr;
    g_variant_get(reply, "(v)", &items);
    // The unique name, such as ":1.5", under which the watcher lists items registered by path.
    const std::string_view owner = g_dbus_connection_get_unique_name(self->bus_);
    bool listed = false;
    // A reply of any other shape counts as not listed and so leads to a registration.
    if (g_variant_is_of_type(items, G_VARIANT_TYPE_STRING_ARRAY)) {
        GVariantIter iter;
        g_variant_iter_init(&iter, items);
        const gchar* entry = nullptr;
        while (!listed && g_variant_iter_next(&iter, "&s", &entry)) {
            listed = names_item(entry, owner, self->item_path_);
        }
    }
    g_variant_unref(items);
    g_variant_unref(reply);

    // Listed: no further checks are needed, and checks_left_ no longer matters once the timer is
    // gone.
    if (listed) {
        self->stop();
        return;
    }
    // Sent without a callback. Whether it worked shows in the list read at a later tick, which
    // registers again if the item is still missing.
    g_dbus_connection_call(
        self->bus_, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
        g_variant_new("(s)", self->item_path_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
        kBusCallTimeoutMs, self->cancellable_, nullptr, nullptr);
}

}  // namespace zumi::shell
