#pragma once
// The current user's registry: one file holding a tree of keys with typed values
// (registry_tree.hpp), changed the way the other system's registry is changed.
//
// Every change is a whole transaction on the file: under an exclusive lock (a lock file beside
// the store, so writers in several processes take turns) the store is read, changed in memory
// and written back atomically. A change that fails leaves the store as it was before that
// change; the changes made before it stay. A damaged store file is an error for every
// operation (errc "structure needs cleaning", EUCLEAN) and is never overwritten. So is a store
// that is no regular file or is longer than kKeyStoreMaxBytes (the profile-file reader's
// errors); a change that would make the store longer than that fails with file_too_large.
//
// Key paths are names joined with backslashes ("Software\\Vendor\\Product"), relative to the
// root of the store; an empty path names the root.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/registry_tree.hpp"

namespace zumi::platform {

// Far above what the installer keeps there (one uninstall entry).
inline constexpr std::size_t kKeyStoreMaxBytes = 1024 * 1024;

class KeyStore;

// An open key: where values are written. It names its key by path, so it stays valid across
// processes; a key deleted while open makes later writes fail with no_such_file_or_directory.
class RegistryKeyHandle {
  public:
    // Sets one value, replacing only a value of the same name (its name keeps the case it was
    // first written with). invalid_argument for a name that may not name a value.
    std::expected<void, std::error_code> set_value(std::string_view name, std::uint32_t type,
                                                   std::string_view data) const;

    const std::string& path() const { return path_; }

  private:
    friend class KeyStore;
    RegistryKeyHandle(std::filesystem::path file, std::string path)
        : file_(std::move(file)), path_(std::move(path)) {}

    std::filesystem::path file_;
    std::string path_;
};

class KeyStore {
  public:
    // The store kept in `file`; its folder and the file are created by the first change.
    explicit KeyStore(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }

    // Opens the key at `path`, creating it and every missing parent. invalid_argument for a
    // path with an empty or invalid name.
    std::expected<RegistryKeyHandle, std::error_code> create_key(std::string_view path) const;

    // The key at `path` with its values and subkeys, as stored now; none when it is missing.
    std::expected<std::optional<RegistryKey>, std::error_code> read_key(
        std::string_view path) const;

    // Deletes the key at `path` with all its values and subkeys. no_such_file_or_directory when
    // it is missing (callers may ignore it); invalid_argument for the root or an invalid path.
    std::expected<void, std::error_code> delete_tree(std::string_view path) const;

  private:
    std::filesystem::path file_;
};

// The current user's store: "zumi-registry/current-user" in the roaming application-data
// folder; none when that folder cannot be resolved.
std::optional<KeyStore> current_user_key_store(
    const std::optional<std::filesystem::path>& roaming_app_data);

}  // namespace zumi::platform
