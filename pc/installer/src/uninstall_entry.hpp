#pragma once
// The uninstall entry: the key under the current user's registry through which the system
// lists the client among the installed programs and starts its uninstaller.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_store.hpp"

namespace zumi::installer {

inline constexpr std::string_view uninstall_key_path =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZumiStore";

// A double quote, the uninstaller's path in display form, a double quote, " --uninstall".
std::string uninstall_command_line(const std::filesystem::path& uninstaller);

// (uninstaller bytes + client bytes) in KiB rounded down, kept to its low 32 bits.
std::uint32_t estimated_size(std::uint64_t uninstaller_bytes, std::uint64_t payload_size);

// Creates or opens the key and writes its ten values in order; other values of the key stay.
// Failure: the OS error text; the values written before it stay.
std::expected<void, std::string> write_uninstall_entry(const std::optional<platform::KeyStore>& store,
                                                       const std::filesystem::path& dir,
                                                       std::uint64_t payload_size);

// Deletes the key with everything in it; failures, a missing key included, are ignored.
void delete_uninstall_entry(const std::optional<platform::KeyStore>& store);

}  // namespace zumi::installer
