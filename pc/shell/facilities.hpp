#pragma once
// The desktop facilities the shell hands to its programs, each behind an interface so that a
// program registers real ones and tests register fakes. Implementations live in
// pc/shell/facilities/. Unless said otherwise, methods are called on the main thread.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/config.hpp"

namespace zumi {

// File and message dialogs. Only the folder picker is used.
class DialogFacility {
public:
    virtual ~DialogFacility() = default;
    struct FolderRequest {
        std::string title;
        std::optional<std::filesystem::path> start_folder;
        std::string parent_window;  // label of the window the picker belongs to
    };
    // Callable from any thread; the picker runs on the main thread and `done` receives the
    // chosen folder, or none when the user cancelled.
    virtual void pick_folder(FolderRequest request,
                             std::function<void(std::optional<std::filesystem::path>)> done) = 0;
};

// Opens an address with the system's default handler (the web browser for web addresses).
class OpenerFacility {
public:
    virtual ~OpenerFacility() = default;
    virtual std::expected<void, std::string> open_url(std::string_view url) = 0;
};

// Desktop notifications. Failures are the caller's to ignore.
class NotificationFacility {
public:
    virtual ~NotificationFacility() = default;
    struct Notification {
        std::string title;
        std::string body;
    };
    virtual std::expected<void, std::string> show(const Notification& notification) = 0;
};

// A tray icon with a menu of items. Destroying it removes the icon.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;
};

class TrayFacility {
public:
    virtual ~TrayFacility() = default;
    struct MenuItem {
        std::string id;
        std::string text;
    };
    struct Spec {
        std::string tooltip;
        std::vector<MenuItem> menu;
        std::optional<Icon> icon;
        std::function<void(const std::string& item_id)> on_menu;  // on the main thread
    };
    // Fails with a text when no tray can show the icon.
    virtual std::expected<std::unique_ptr<TrayIcon>, std::string> create(Spec spec) = 0;
};

}  // namespace zumi
