#pragma once

#include <gio/gio.h>

#include <chrono>
#include <expected>
#include <string>

namespace zumi::shell {

// The desktop's status-notifier watcher: the registry of tray items on the session bus.

// Whether a watcher runs and reports a host that shows the items; the reason when not.
std::expected<void, std::string> check_status_notifier_host(GDBusConnection* bus);

// Makes sure the watcher lists one item of this process, for a while after the item is made.
// The indicator library registers its items itself, but it can miss the watcher for good: when
// the watcher's name is seen before the library's own bus connection is ready, it never
// registers and never tries again. Every `period`, at most `checks` times, this reads the
// watcher's list and registers `item_path` when the item is missing; it stops once it is listed.
class WatcherRegistration {
  public:
    WatcherRegistration(GDBusConnection* bus, std::string item_path,
                        std::chrono::milliseconds period, int checks);
    WatcherRegistration(const WatcherRegistration&) = delete;
    WatcherRegistration& operator=(const WatcherRegistration&) = delete;
    ~WatcherRegistration();

  private:
    static gboolean on_tick(gpointer data);
    static void on_items(GObject* source, GAsyncResult* result, gpointer data);
    void stop();

    GDBusConnection* bus_;
    std::string item_path_;
    GCancellable* cancellable_;
    guint timer_ = 0;
    int checks_left_;
    bool reading_ = false;
};

}  // namespace zumi::shell
