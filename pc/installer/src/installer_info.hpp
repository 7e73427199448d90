#pragma once
// The command "info": the mode the program was started in, the install folder, the version and
// whether the client is installed.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "installer/src/engine.hpp"

namespace zumi::installer {

// "uninstall" when one of the arguments (the program's path included) is exactly
// "--uninstall", else "install".
std::string_view start_mode(std::span<const std::string> arguments);

// Whether an entry named "Zumi Store.exe" exists in `dir`, whatever its kind (a folder or a
// dangling link included).
bool client_installed(const std::optional<std::filesystem::path>& dir);

// {"mode":...,"dir":...,"version":"0.1.0","installed":...}, compact, in that order; `dir` in
// display form (empty when no folder can be resolved).
std::string installer_info_json(const Engine& engine);

}  // namespace zumi::installer
