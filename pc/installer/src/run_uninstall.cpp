/*
 * Undoes an installation in order: the client file, leftover uninstaller copies, the shortcuts and
 * the registry entry. Only the client removal can fail. Every step after it is best effort and
 * ignores errors.
 */
#include "installer/src/run_uninstall.hpp"

#include <unistd.h>

#include "installer/src/failure_text.hpp"
#include "installer/src/install_paths.hpp"
#include "installer/src/installer_identity.hpp"
#include "installer/src/program_file.hpp"
#include "installer/src/uninstall_entry.hpp"
#include "installer/src/uninstaller_copy.hpp"

namespace zumi::installer {

std::expected<void, std::string> run_uninstall(const Engine& engine, const ProgressSink& progress) {
    const auto dir = install_dir(engine.folders);
    progress("prepare", 0.1);
    // Without a resolvable folder there is nothing to delete in it. The shortcut and registry
    // steps still run.
    if (dir && !remove_client_if_present(*dir)) {
        return std::unexpected(std::string(client_running_text));
    }
    // Removes only the temporary copies. The uninstaller itself stays, since this program may be
    // running as it.
    if (dir) remove_uninstaller_leftovers(*dir / uninstaller_file_name);

    progress("shortcuts", 0.5);
    for (const auto& shortcut : shortcut_paths(engine.folders)) {
        ::unlink(shortcut.path.c_str());  // every failure ignored, a missing file included
    }

    progress("register", 0.8);
    delete_uninstall_entry(platform::current_user_key_store(engine.folders.roaming_app_data()));

    engine.state->uninstalled = true;
    progress("done", 1.0);
    return {};
}

}  // namespace zumi::installer
