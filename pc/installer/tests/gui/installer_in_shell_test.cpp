// The installer's commands reached from its page in the real engine: an installation with its
// "progress" events, an uninstallation, and a launch that ends the program after the clean-up
// has started.
#include <gtest/gtest.h>

#include <thread>

#include "common/runtime/tests/eventually.hpp"
#include "installer/src/command_handler.hpp"
#include "installer/src/exit_cleanup.hpp"
#include "installer/src/installer_context.hpp"
#include "installer/ui/page_assets.hpp"
#include "installer/tests/install_fixture.hpp"
#include "shell/engine_folders.hpp"
#include "shell/testing/scenario.hpp"

namespace zumi::installer::test {
namespace {

using namespace std::chrono_literals;

// One folder for the parent and the re-executed child of a scenario: the child inherits its
// name through the environment.
fs::path shared_folder(const char* variable) {
    // A re-executed child finds the variable already set and reuses the parent's folder instead of
    // making its own.
    if (const char* existing = std::getenv(variable)) return existing;
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a string
    // literal.
    char pattern[] = "/tmp/zumi-installer-gui-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    ::setenv(variable, made, 1);
    return made;
}

const fs::path& engine_home() {
    // Function-static, so the XDG variables are set once, on the first call, and each test calls
    // this before any engine folder lookup.
    static const fs::path home = [] {
        const fs::path folder = shared_folder("ZUMI_TEST_ENGINE_HOME");
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        return folder;
    }();
    return home;
}

AppBuilder installer_builder(const std::shared_ptr<Engine>& engine, Runtime& runtime) {
    AppBuilder builder;
    builder.command_handler(installer_command_handler(engine, runtime));
    return builder;
}

TEST(InstallerInShell, InstallsAndUninstallsFromThePage) {
    engine_home();
    Profile profile;
    // The Profile owns the Engine; the empty deleter only lends it to the handler for the
    // scenario.
    auto engine = std::shared_ptr<Engine>(&profile.engine(), [](Engine*) {});
    Runtime runtime;
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(
        installer_builder(engine, runtime), installer_context(installer_page_assets()),
        [&](App& app) {
            ASSERT_TRUE(testing::wait_for_page(app, "main"));
            // Answers and events reach the page with their members in order.
            const auto info = testing::page_eval(
                app, "main", "return JSON.stringify(await window.__ZUMI__.core.invoke('info'));");
            ASSERT_TRUE(info) << info.error();
            EXPECT_EQ(*info, "{\"mode\":\"install\",\"dir\":\"" + profile.dir().string() +
                                 "\",\"version\":\"0.1.0\",\"installed\":false}");

            // The listener is registered before invoking, so no progress event is missed; the
            // script then polls every 10 ms until the last recorded step is "done".
            const auto installed = testing::page_eval(app, "main", R"(
                const steps = [];
                await window.__ZUMI__.event.listen('progress', (e) => steps.push(e.payload));
                const answer = await window.__ZUMI__.core.invoke('install', {desktop: true});
                // The events may come after the answer: until the last step's.
                while (steps[steps.length - 1]?.step !== 'done') {
                    await new Promise((resolve) => setTimeout(resolve, 10));
                }
                return {answer, first: JSON.stringify(steps[0]),
                        last: JSON.stringify(steps[steps.length - 1])};)");
            ASSERT_TRUE(installed) << installed.error();
            EXPECT_EQ((*installed)["answer"], nullptr);
            EXPECT_EQ((*installed)["first"], "{\"step\":\"prepare\",\"pct\":0.02}");
            // JavaScript writes the last step's 1.0 as 1.
            EXPECT_EQ((*installed)["last"], "{\"step\":\"done\",\"pct\":1}");
            EXPECT_EQ(file_contents(profile.client_file()), profile.client());

            const auto uninstalled = testing::page_eval(
                app, "main", "return await window.__ZUMI__.core.invoke('uninstall');");
            ASSERT_TRUE(uninstalled) << uninstalled.error();
            EXPECT_FALSE(fs::exists(profile.client_file()));
            // The uninstallation sets the shared state's uninstalled flag, which the exit clean-up
            // reads to choose its targets.
            EXPECT_TRUE(engine->state->uninstalled);
            fs::remove_all(profile.home().parent_path());
        }));
    fs::remove_all(engine_home());
}

TEST(InstallerInShell, LaunchStartsTheClientThenEndsAfterStartingTheCleanUp) {
    const fs::path home = shared_folder("ZUMI_TEST_PROFILE_HOME");
    // This path must match the install folder that the shared Engine derives from the HOME given
    // below.
    const fs::path dir = home / ".local/share/Programs/Zumi Store";
    engine_home();
    const EngineFolders engine = engine_folders(application_identifier);
    auto shared = std::make_shared<Engine>();
    // Only HOME resolves; every other variable lookup gives nothing, so all the installer's
    // folders derive from the shared home.
    shared->folders = platform::InstallerFolders([home](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "HOME") return home.string();
        return std::nullopt;
    });
    Runtime runtime;
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(
        installer_builder(shared, runtime), installer_context(installer_page_assets()),
        [&](App& app) {
            ASSERT_TRUE(testing::wait_for_page(app, "main"));
            fs::create_directories(dir);
            write_file(dir / "Zumi Store.exe", "#!/bin/sh\npwd > started\n");
            fs::permissions(dir / "Zumi Store.exe", fs::perms::owner_all);
            // Ends the program with 0 on success; a refusal comes back and fails the scenario.
            const auto launched =
                testing::page_eval(app, "main", "return await window.__ZUMI__.core.invoke('launch');");
            ADD_FAILURE() << "still running: " << (launched ? launched->dump() : launched.error());
        },
        [shared](App&, const RunEvent& event) { on_run_event(*shared, event, 0s); }));

    // The clean-up removes the folders once this program and its engine's processes have ended.
    zumi::testing::eventually([&] {
        return fs::exists(dir / "started") && !fs::exists(engine.data) && !fs::exists(engine.cache);
    });
    // "started" holds the install folder, so the client ran with the install folder as its working
    // directory.
    EXPECT_EQ(file_contents(dir / "started"), dir.string() + "\n");
    EXPECT_FALSE(fs::exists(engine.data));
    EXPECT_FALSE(fs::exists(engine.cache));
    fs::remove_all(home);
    fs::remove_all(engine_home());
}

}  // namespace
}  // namespace zumi::installer::test
