/*
 * Runs the install steps in a fixed order, each only after the previous one succeeded: the folder,
 * removal of the old client, the payload, this program copied as the uninstaller, the shortcuts
 * and the uninstall entry. Any failure returns at once with that step's text, so no later progress
 * is sent. The old client goes before the write, so a running client stops the install before
 * anything is overwritten. The registry entry comes last, so it names files that are already in
 * place.
 */
#include "installer/src/run_install.hpp"

#include <cerrno>

#include "installer/src/client_file.hpp"
#include "installer/src/failure_text.hpp"
#include "installer/src/install_paths.hpp"
#include "installer/src/installer_identity.hpp"
#include "installer/src/program_file.hpp"
#include "installer/src/shortcuts.hpp"
#include "installer/src/uninstall_entry.hpp"
#include "installer/src/uninstaller_copy.hpp"
#include "platform/os_error.hpp"

namespace zumi::installer {

std::expected<void, std::string> run_install(const Engine& engine, const ProgressSink& progress,
                                             bool desktop) {
    const auto dir = install_dir(engine.folders);
    // Sent before the folder check, so even a failure at once follows a first progress event.
    progress("prepare", 0.02);
    if (!dir) return std::unexpected(fill(folder_failure, platform::os_error_text(ENOENT)));
    std::error_code created;
    std::filesystem::create_directories(*dir, created);
    // create_directories reports no error when the folder already exists, so a re-install passes
    // this step.
    if (created) return std::unexpected(fill(folder_failure, created));

    if (!remove_client_if_present(*dir)) return std::unexpected(std::string(client_running_text));

    progress("copy", 0.05);
    if (auto written = write_client_file(*dir, engine.payload, progress); !written) {
        return std::unexpected(written.error());
    }

    auto own_program = engine.own_program();
    if (!own_program) return std::unexpected(platform::os_error_text(own_program.error()));
    if (auto copied = copy_uninstaller(*own_program, *dir / uninstaller_file_name); !copied) {
        return std::unexpected(copied.error());
    }

    progress("shortcuts", 0.85);
    if (auto linked = write_shortcuts(*dir, shortcut_paths(engine.folders), desktop); !linked) {
        return std::unexpected(linked.error());
    }

    progress("register", 0.95);
    const auto store = platform::current_user_key_store(engine.folders.roaming_app_data());
    if (auto registered = write_uninstall_entry(store, *dir, engine.payload.size); !registered) {
        return std::unexpected(registered.error());
    }

    // Set only after every step has succeeded, so a failed re-install after an uninstall leaves
    // `uninstalled` as it was.
    engine.state->uninstalled = false;
    progress("done", 1.0);
    return {};
}

}  // namespace zumi::installer
