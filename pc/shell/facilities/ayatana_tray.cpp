#include "shell/facilities/ayatana_tray.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <utility>

namespace zumi::shell {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr int kBusCallTimeoutMs = 2000;
constexpr const char* kIconName = "tray-icon";
constexpr const char* kGenericIconName = "application-x-executable";

std::string take_message(GError* error) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    return message;
}

// A host shows the icons; the watcher only relays them. Both must be there.
std::expected<void, std::string> check_status_notifier_host(GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* owned = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, &error);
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

    GVariant* reply = g_dbus_connection_call_sync(
        bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, &error);
    if (!reply)
        return std::unexpected("status notifier watcher did not answer: " + take_message(error));
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool host =
        g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    if (!host) return std::unexpected("no status notifier host is registered");
    return {};
}

// The indicator reads its picture from a file in an icon theme folder of its own.
class IconFolder {
  public:
    static std::expected<IconFolder, std::string> write(const Icon& image) {
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
            return std::unexpected("tray picture has no valid pixels");
        }
        GError* error = nullptr;
        gchar* folder = g_dir_make_tmp("zumi-tray-XXXXXX", &error);
        if (!folder) return std::unexpected("tray picture folder: " + take_message(error));
        IconFolder result(folder);
        g_free(folder);

        GdkPixbuf* pixbuf =
            gdk_pixbuf_new_from_data(image.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, image.width,
                                     image.height, image.width * 4, nullptr, nullptr);
        const bool saved = gdk_pixbuf_save(pixbuf, result.file().c_str(), "png", &error, nullptr);
        g_object_unref(pixbuf);
        if (!saved) return std::unexpected("tray picture: " + take_message(error));
        return result;
    }

    IconFolder(IconFolder&& other) noexcept : folder_(std::exchange(other.folder_, {})) {}
    IconFolder& operator=(IconFolder&&) = delete;
    ~IconFolder() {
        if (folder_.empty()) return;
        g_remove(file().c_str());
        g_rmdir(folder_.c_str());
    }

    const std::string& folder() const { return folder_; }

  private:
    explicit IconFolder(std::string folder) : folder_(std::move(folder)) {}
    std::string file() const { return folder_ + "/" + kIconName + ".png"; }

    std::string folder_;
};

class AyatanaTrayIcon;

struct MenuEntry {
    AyatanaTrayIcon* icon;
    std::string id;
};

class AyatanaTrayIcon final : public TrayIcon {
  public:
    AyatanaTrayIcon(const TraySpec& spec, std::optional<IconFolder> picture,
                    TrayMenuHandler on_menu)
        : picture_(std::move(picture)), on_menu_(std::move(on_menu)) {
        menu_ = gtk_menu_new();
        g_object_ref_sink(menu_);
        for (const TrayMenuItem& item : spec.menu) {
            GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
            g_signal_connect_data(widget, "activate", G_CALLBACK(on_activate),
                                  new MenuEntry{this, item.id}, free_entry, GConnectFlags{});
            gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
            gtk_widget_show(widget);
        }

        indicator_ = picture_
                         ? app_indicator_new_with_path(spec.id.c_str(), kIconName,
                                                       APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                       picture_->folder().c_str())
                         : app_indicator_new(spec.id.c_str(), kGenericIconName,
                                             APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
        app_indicator_set_title(indicator_, spec.tooltip.c_str());
        app_indicator_set_menu(indicator_, GTK_MENU(menu_));
        app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
    }

    AyatanaTrayIcon(const AyatanaTrayIcon&) = delete;
    AyatanaTrayIcon& operator=(const AyatanaTrayIcon&) = delete;

    ~AyatanaTrayIcon() override {
        g_object_unref(indicator_);
        gtk_widget_destroy(menu_);
        g_object_unref(menu_);
    }

  private:
    static void on_activate(GtkMenuItem*, gpointer data) {
        auto* entry = static_cast<MenuEntry*>(data);
        try {
            if (entry->icon->on_menu_) entry->icon->on_menu_(entry->id);
        } catch (...) {
            // A handler's failure must not unwind through GTK.
        }
    }

    static void free_entry(gpointer data, GClosure*) { delete static_cast<MenuEntry*>(data); }

    std::optional<IconFolder> picture_;
    TrayMenuHandler on_menu_;
    GtkWidget* menu_ = nullptr;
    AppIndicator* indicator_ = nullptr;
};

}  // namespace

AyatanaTray::~AyatanaTray() {
    if (bus_) g_object_unref(bus_);
}

std::expected<std::unique_ptr<TrayIcon>, std::string> AyatanaTray::create_icon(
    TraySpec spec, TrayMenuHandler on_menu) {
    if (!bus_) {
        GError* error = nullptr;
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus_) return std::unexpected("no session bus: " + take_message(error));
    }
    if (auto host = check_status_notifier_host(bus_); !host) return std::unexpected(host.error());

    std::optional<IconFolder> picture;
    if (spec.icon) {
        auto written = IconFolder::write(*spec.icon);
        if (!written) return std::unexpected(written.error());
        picture.emplace(std::move(*written));
    }
    return std::make_unique<AyatanaTrayIcon>(spec, std::move(picture), std::move(on_menu));
}

}  // namespace zumi::shell
