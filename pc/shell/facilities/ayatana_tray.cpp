/*
 * Puts an icon in the desktop's notification area through libayatana-appindicator. create_icon
 * opens the session bus once and keeps it, refuses the icon when check_status_notifier_host
 * reports an error, and writes any supplied pictures into a temporary icon theme folder before
 * building the icon. AyatanaTrayIcon owns that folder, a GTK menu whose items report their ids to
 * the handler, the indicator itself, and a WatcherRegistration on the item's bus path. The folder
 * is removed only when the icon is destroyed. Without pictures, the indicator uses a generic theme
 * icon name.
 */
#include "shell/facilities/ayatana_tray.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "shell/facilities/gerror_message.hpp"
#include "shell/facilities/status_notifier_watcher.hpp"
#include "shell/icon_pixbuf.hpp"

namespace zumi::shell {
namespace {

// The file name, without ".png", under which every picture is saved; the indicator looks up this
// name in the folder.
constexpr const char* kIconName = "tray-icon";
// A standard theme icon name, used when the spec brings no pictures.
constexpr const char* kGenericIconName = "application-x-executable";
// After an icon is made, its place in the watcher's list is checked this often, so many times.
constexpr auto kRegistrationCheckPeriod = std::chrono::seconds(2);
constexpr int kRegistrationChecks = 5;

// Where the indicator library puts an item on the bus: its id, with every character other than
// an ASCII letter or digit made '_'.
std::string indicator_item_path(const std::string& id) {
    std::string path = "/org/ayatana/NotificationItem/";
    // For example, the id "mg.zumi.facility-probe" gives
    // "/org/ayatana/NotificationItem/mg_zumi_facility_probe".
    for (const char c : id) path += g_ascii_isalnum(c) ? c : '_';
    return path;
}

// The indicator reads its picture by name from an icon theme folder of its own: one picture
// per size in a "hicolor" theme there (the desktop takes the size it draws), and the largest
// at the folder's top for a desktop that looks only there.
class IconFolder {
  public:
    // Refuses the whole set if any picture lacks valid pixels, before anything touches the disk.
    // Expects at least one picture; create_icon calls it only when there is one.
    static std::expected<IconFolder, std::string> write(const std::vector<Icon>& images) {
        if (!std::ranges::all_of(images, has_valid_pixels)) {
            return std::unexpected("tray picture has no valid pixels");
        }
        GError* error = nullptr;
        gchar* folder = g_dir_make_tmp("zumi-tray-XXXXXX", &error);
        if (!folder) return std::unexpected("tray picture folder: " + take_message(error));
        // The result owns the folder from here on. Any early return below destroys it, which
        // removes the partly written folder.
        IconFolder result(folder);
        g_free(folder);

        std::string directories;
        for (const Icon& image : images) {
            const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
            // With pictures of 16x16 and 32x32, this builds "16x16/apps,32x32/apps". The files
            // land in hicolor/16x16/apps/tray-icon.png and hicolor/32x32/apps/tray-icon.png.
            directories += (directories.empty() ? "" : ",") + size + "/apps";
            if (auto saved = result.save(image, "hicolor/" + size + "/apps"); !saved) {
                return std::unexpected(saved.error());
            }
        }
        // Pictures are compared by width only. On a tie, the first such picture is the one copied
        // to the top of the folder.
        const auto largest = std::ranges::max_element(images, {}, &Icon::width);
        if (auto saved = result.save(*largest, ""); !saved) return std::unexpected(saved.error());
        if (auto written = result.write_theme_index(images, directories); !written) {
            return std::unexpected(written.error());
        }
        return result;
    }

    // The source is left with an empty path, so its destructor removes nothing. With copying and
    // move assignment unavailable, one object at a time removes a given folder.
    IconFolder(IconFolder&& other) noexcept : folder_(std::exchange(other.folder_, {})) {}
    IconFolder& operator=(IconFolder&&) = delete;
    // Errors while removing are swallowed, since a destructor has no way to report them.
    ~IconFolder() {
        if (folder_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string& folder() const { return folder_; }

  private:
    explicit IconFolder(std::string folder) : folder_(std::move(folder)) {}

    // An empty subfolder means the folder's top. Missing directories are created with mode 0700,
    // readable only by the user. errno is read right after g_mkdir_with_parents fails, before any
    // other call can change it.
    std::expected<void, std::string> save(const Icon& image, const std::string& subfolder) const {
        const std::string where = subfolder.empty() ? folder_ : folder_ + "/" + subfolder;
        if (g_mkdir_with_parents(where.c_str(), 0700) != 0) {
            return std::unexpected("tray picture folder: " + std::string(g_strerror(errno)));
        }
        GError* error = nullptr;
        GdkPixbuf* pixbuf = pixbuf_over(image);
        const std::string file = where + "/" + kIconName + ".png";
        const bool saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr);
        // The pixbuf is released whether or not the save worked.
        g_object_unref(pixbuf);
        if (!saved) return std::unexpected("tray picture: " + take_message(error));
        return {};
    }

    // The theme's index: which folder holds which size.
    std::expected<void, std::string> write_theme_index(const std::vector<Icon>& images,
                                                       const std::string& directories) const {
        std::string index = "[Icon Theme]\nName=Hicolor\nComment=Tray picture\nDirectories=" +
                            directories + "\n";
        // Each section takes its Size from the width alone. A 16x16 picture yields [16x16/apps]
        // with Size=16 and Type=Fixed, matching an entry of the Directories list that write built
        // in the same order.
        for (const Icon& image : images) {
            index += "\n[" + std::to_string(image.width) + "x" + std::to_string(image.height) +
                     "/apps]\nSize=" + std::to_string(image.width) + "\nType=Fixed\n";
        }
        GError* error = nullptr;
        const std::string file = folder_ + "/hicolor/index.theme";
        if (!g_file_set_contents(file.c_str(), index.c_str(), -1, &error)) {
            return std::unexpected("tray picture: " + take_message(error));
        }
        return {};
    }

    std::string folder_;
};

class AyatanaTrayIcon;

// There is one entry per menu item. Each is allocated on the heap and owned by that item's
// "activate" connection, and it names the icon to call back and the id to report.
struct MenuEntry {
    AyatanaTrayIcon* icon;
    std::string id;
};

class AyatanaTrayIcon final : public TrayIcon {
  public:
    AyatanaTrayIcon(GDBusConnection* bus, const TraySpec& spec, std::optional<IconFolder> picture,
                    TrayMenuHandler on_menu)
        : picture_(std::move(picture)),
          on_menu_(std::move(on_menu)),
          registration_(bus, indicator_item_path(spec.id), kRegistrationCheckPeriod,
                        kRegistrationChecks) {
        // ref_sink takes the menu's floating reference. The menu then stays alive under this
        // object's own reference until the destructor drops it.
        menu_ = gtk_menu_new();
        g_object_ref_sink(menu_);
        for (const TrayMenuItem& item : spec.menu) {
            GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
            g_signal_connect_data(widget, "activate", G_CALLBACK(on_activate),
                                  new MenuEntry{this, item.id}, free_entry, GConnectFlags{});
            gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
            gtk_widget_show(widget);
        }

        // With pictures, the indicator is pointed at the temporary theme folder and looks up
        // kIconName there. Without them, it takes the generic name from the desktop's theme.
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

    // The body releases the indicator and the menu before any member is destroyed. This means the
    // picture folder, held in picture_, is removed only after the indicator is released.
    ~AyatanaTrayIcon() override {
        g_object_unref(indicator_);
        gtk_widget_destroy(menu_);
        g_object_unref(menu_);
    }

  private:
    static void on_activate(GtkMenuItem*, gpointer data) {
        auto* entry = static_cast<MenuEntry*>(data);
        try {
            // The handler may be empty, so it is checked before each call.
            if (entry->icon->on_menu_) entry->icon->on_menu_(entry->id);
        } catch (...) {
            // A handler's failure must not unwind through GTK.
        }
    }

    static void free_entry(gpointer data, GClosure*) { delete static_cast<MenuEntry*>(data); }

    std::optional<IconFolder> picture_;
    TrayMenuHandler on_menu_;
    WatcherRegistration registration_;
    GtkWidget* menu_ = nullptr;
    AppIndicator* indicator_ = nullptr;
};

}  // namespace

AyatanaTray::~AyatanaTray() {
    if (bus_) g_object_unref(bus_);
}

std::expected<std::unique_ptr<TrayIcon>, std::string> AyatanaTray::create_icon(
    TraySpec spec, TrayMenuHandler on_menu) {
    // The bus is fetched on the first call and reused afterwards. A failed fetch leaves bus_ null,
    // so the next call tries again.
    if (!bus_) {
        GError* error = nullptr;
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus_) return std::unexpected("no session bus: " + take_message(error));
    }
    if (auto host = check_status_notifier_host(bus_); !host) return std::unexpected(host.error());

    std::optional<IconFolder> picture;
    // A picture that cannot be written refuses the icon; there is no fallback to the generic name.
    if (!spec.icons.empty()) {
        auto written = IconFolder::write(spec.icons);
        if (!written) return std::unexpected(written.error());
        picture.emplace(std::move(*written));
    }
    // spec is passed by reference. The icon reads its id, tooltip and menu only during
    // construction.
    return std::make_unique<AyatanaTrayIcon>(bus_, spec, std::move(picture),
                                             std::move(on_menu));
}

}  // namespace zumi::shell
