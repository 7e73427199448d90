/*
 * Writes or removes each shortcut in the given order, making a shell link to the client with the
 * install folder as its working directory.
 */
#include "installer/src/shortcuts.hpp"

#include <unistd.h>

#include "installer/src/failure_text.hpp"
#include "installer/src/installer_identity.hpp"
#include "platform/display_path.hpp"
#include "platform/installer_folders.hpp"
#include "platform/shell_link.hpp"

namespace zumi::installer {

std::expected<void, std::string> write_shortcuts(const std::filesystem::path& dir,
                                                 const std::vector<ShortcutPath>& shortcuts,
                                                 bool desktop) {
    for (const auto& shortcut : shortcuts) {
        // Deleting the unwanted Desktop link means a re-install with the Desktop option off drops
        // one left by an earlier install.
        if (shortcut.kind == ShortcutPath::Kind::desktop && !desktop) {
            ::unlink(shortcut.path.c_str());  // a missing or undeletable file is no failure
            continue;
        }
        // Built anew for each shortcut. If the client cannot be examined, the step stops before
        // any link file is written.
        auto link = platform::link_to_target(dir / client_file_name);
        if (!link) return std::unexpected(link.error().text());
        link->working_dir = platform::display_form(dir);
        // Creates the parent folder just before writing, so a folder is made only where a link
        // actually goes.
        platform::provide_profile_folder(shortcut.path.parent_path());
        if (auto written = platform::write_shell_link(*link, shortcut.path); !written) {
            return std::unexpected(fill(shortcut_failure, written.error().text()));
        }
    }
    return {};
}

}  // namespace zumi::installer
