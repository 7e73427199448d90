#pragma once
// A temporary user profile for the installer's steps: HOME and the XDG folders point into a
// scratch folder, the payload is packed at run time from a small stand-in client, and the
// running installer is a file of the scratch folder. Progress events are recorded.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/files/tests/scratch_folder.hpp"
#include "installer/src/engine.hpp"
#include "installer/src/installer_identity.hpp"
#include "platform/installer_folders.hpp"
#include "platform/key_store.hpp"
#include "tools/payload_pack.hpp"

namespace zumi::installer::test {

namespace fs = std::filesystem;
using zumi::testing::file_contents;
using zumi::testing::write_file;

// Small dictionaries keep the tests' encoders light; the decoder reads any dictionary size.
inline const tools::XzOptions test_xz{.preset = 1, .dictionary_bytes = 1u << 20};

inline std::string pack(std::string_view program) {
    return tools::xz_compress(program, test_xz).value();
}

// A client that notes where it was started, then a tail long enough for several chunks.
inline std::string stand_in_client() {
    std::string program = "#!/bin/sh\npwd > started\nexit 0\n";
    for (int i = 0; program.size() < 700000; ++i) program += "# " + std::to_string(i * 7919) + "\n";
    return program;
}

using Step = std::pair<std::string, double>;

class Profile {
  public:
    explicit Profile(std::string client = stand_in_client())
        : client_(std::move(client)), stream_(pack(client_)) {
        write_file(installer_file(), "the installer's own bytes");
        engine_.folders = platform::InstallerFolders(
            [home = home()](const char* name) -> std::optional<std::string> {
                if (std::string_view(name) == "HOME") return home.string();
                return std::nullopt;
            });
        engine_.payload = {stream_, client_.size()};
        engine_.own_program = [file = installer_file()]() -> std::expected<fs::path, std::error_code> {
            return file;
        };
    }

    Engine& engine() { return engine_; }
    const std::string& client() const { return client_; }
    void set_stream(std::string stream) {
        stream_ = std::move(stream);
        engine_.payload.stream = stream_;
    }

    fs::path home() const { return scratch_ / "home"; }
    fs::path installer_file() const { return scratch_ / "setup"; }
    fs::path dir() const { return home() / ".local/share/Programs/Zumi Store"; }
    fs::path client_file() const { return dir() / client_file_name; }
    fs::path uninstaller() const { return dir() / uninstaller_file_name; }
    fs::path start_menu_link() const {
        return home() / ".config/Microsoft/Windows/Start Menu/Programs/Zumi Store.lnk";
    }
    fs::path desktop_link() const { return home() / "Desktop/Zumi Store.lnk"; }
    platform::KeyStore key_store() const {
        return *platform::current_user_key_store(engine_.folders.roaming_app_data());
    }

    ProgressSink progress() {
        return [this](std::string_view step, double pct) {
            std::lock_guard lock(mutex_);
            steps_.emplace_back(std::string(step), pct);
        };
    }
    std::vector<Step> steps() {
        std::lock_guard lock(mutex_);
        return steps_;
    }
    void clear_steps() {
        std::lock_guard lock(mutex_);
        steps_.clear();
    }

  private:
    zumi::testing::ScratchFolder scratch_;
    std::string client_;
    std::string stream_;
    Engine engine_;
    std::mutex mutex_;
    std::vector<Step> steps_;
};

}  // namespace zumi::installer::test
