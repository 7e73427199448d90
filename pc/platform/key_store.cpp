/*
 * Implements the registry store as load-modify-write transactions over one encoded file. transact
 * takes an exclusive flock on a sibling ".lock" file, decodes the whole tree, applies the caller's
 * change in memory and writes the re-encoded tree back atomically. Paths are split into validated
 * names before any lock is taken, and lookups descend the tree by case-insensitive name. Handles
 * carry only the file and the path string, so each set_value finds its key again in a fresh
 * transaction.
 */
#include "platform/key_store.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "common/files/atomic_write.hpp"
#include "common/files/fd_io.hpp"
#include "common/files/text_file.hpp"
#include "common/files/unique_fd.hpp"

namespace zumi::platform {
namespace fs = std::filesystem;

namespace {

using Result = std::expected<void, std::error_code>;

std::unexpected<std::error_code> failure(std::errc code) {
    return std::unexpected(std::make_error_code(code));
}

std::unexpected<std::error_code> last_failure() {
    return std::unexpected(last_system_error());
}

// Splits on backslashes and validates each name: "Software\\Vendor" gives {"Software", "Vendor"}
// and an empty path gives no names (the root). A trailing or doubled backslash yields an empty
// name and so fails with invalid_argument.
std::expected<std::vector<std::string>, std::error_code> split_path(std::string_view path) {
    std::vector<std::string> names;
    if (path.empty()) return names;
    for (;;) {
        const auto end = path.find('\\');
        const std::string_view name = path.substr(0, end);
        if (!is_valid_key_name(name)) return failure(std::errc::invalid_argument);
        names.emplace_back(name);
        if (end == std::string_view::npos) return names;
        path.remove_prefix(end + 1);
    }
}

// Returns null as soon as any name on the way is missing; an empty list returns the root itself.
RegistryKey* find_key(RegistryKey& root, const std::vector<std::string>& names) {
    RegistryKey* key = &root;
    for (const std::string& name : names) {
        key = key->find_subkey(name);
        if (key == nullptr) return nullptr;
    }
    return key;
}

// Holds the store's lock file locked; the store's folder is made (owner-only) when missing.
std::expected<UniqueFd, std::error_code> lock_store(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    // Parents get default permissions; only the store's own folder is made owner-only, by mkdir
    // with 0700, and an existing folder keeps its mode.
    fs::create_directories(folder.parent_path(), ec);
    if (ec) return std::unexpected(ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return last_failure();
    fs::path lock_path = file;
    lock_path += ".lock";
    // O_NOFOLLOW makes the open fail when the lock path is a symbolic link; the lock lasts as long
    // as the returned descriptor stays open.
    UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) return last_failure();
    // flock is retried when a signal interrupts the wait.
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return last_failure();
    }
    return lock;
}

// The whole tree as stored; an empty root when there is no store yet.
std::expected<RegistryKey, std::error_code> load(const fs::path& file) {
    auto bytes = read_file(file, kKeyStoreMaxBytes);
    if (!bytes) {
        // A missing file counts as an empty tree, so the first change creates the store.
        if (bytes.error() == std::errc::no_such_file_or_directory) return RegistryKey{};
        return std::unexpected(bytes.error());
    }
    auto root = decode_registry(*bytes);
    if (!root) return failure(std::errc(EUCLEAN));
    return std::move(*root);
}

// Reads the tree under the lock, lets `change` alter it and writes the result back when the
// change succeeded.
Result transact(const fs::path& file, const std::function<Result(RegistryKey&)>& change) {
    auto lock = lock_store(file);
    if (!lock) return std::unexpected(lock.error());
    auto root = load(file);
    if (!root) return std::unexpected(root.error());
    // A failing change returns before anything is written, leaving the file as loaded.
    if (auto changed = change(*root); !changed) return changed;
    const std::string encoded = encode_registry(*root);
    // A store that its own reader would refuse would lock every later change out.
    if (encoded.size() > kKeyStoreMaxBytes) return failure(std::errc::file_too_large);
    return replace_file_atomically(file, encoded, FileAccess::owner_only);
}

}  // namespace

std::expected<void, std::error_code> RegistryKeyHandle::set_value(std::string_view name,
                                                                  std::uint32_t type,
                                                                  std::string_view data) const {
    if (!is_valid_value_name(name)) return failure(std::errc::invalid_argument);
    auto names = split_path(path_);
    if (!names) return std::unexpected(names.error());
    return transact(file_, [&](RegistryKey& root) -> Result {
        RegistryKey* key = find_key(root, *names);
        // The key may have been deleted since the handle was made.
        if (key == nullptr) return failure(std::errc::no_such_file_or_directory);
        // Matching folds case, so an existing value keeps its stored name and only its type and
        // data change.
        if (RegistryValue* value = key->find_value(name)) {
            value->type = type;
            value->data = std::string(data);
        } else {
            key->values.push_back({std::string(name), type, std::string(data)});
        }
        return {};
    });
}

std::expected<RegistryKeyHandle, std::error_code> KeyStore::create_key(
    std::string_view path) const {
    auto names = split_path(path);
    if (!names) return std::unexpected(names.error());
    auto created = transact(file_, [&](RegistryKey& root) -> Result {
        RegistryKey* key = &root;
        for (const std::string& name : *names) {
            RegistryKey* subkey = key->find_subkey(name);
            if (subkey == nullptr) {
                // Missing names are appended with the caller's spelling; existing ones, found
                // case-insensitively, are reused.
                key->subkeys.push_back(RegistryKey{name, {}, {}});
                subkey = &key->subkeys.back();
            }
            key = subkey;
        }
        return {};
    });
    if (!created) return std::unexpected(created.error());
    // The handle keeps the path as given; it still finds the key later because lookup folds case.
    return RegistryKeyHandle(file_, std::string(path));
}

std::expected<std::optional<RegistryKey>, std::error_code> KeyStore::read_key(
    std::string_view path) const {
    auto names = split_path(path);
    if (!names) return std::unexpected(names.error());
    // Reads take the same exclusive lock as changes, so a read never overlaps a transaction.
    auto lock = lock_store(file_);
    if (!lock) return std::unexpected(lock.error());
    auto root = load(file_);
    if (!root) return std::unexpected(root.error());
    const RegistryKey* key = find_key(*root, *names);
    if (key == nullptr) return std::optional<RegistryKey>();
    return std::optional<RegistryKey>(*key);
}

std::expected<void, std::error_code> KeyStore::delete_tree(std::string_view path) const {
    auto names = split_path(path);
    if (!names) return std::unexpected(names.error());
    // The root cannot be deleted: it has no parent to erase it from.
    if (names->empty()) return failure(std::errc::invalid_argument);
    const std::string leaf = names->back();
    names->pop_back();
    return transact(file_, [&](RegistryKey& root) -> Result {
        RegistryKey* parent = find_key(root, *names);
        RegistryKey* key = parent ? parent->find_subkey(leaf) : nullptr;
        if (key == nullptr) return failure(std::errc::no_such_file_or_directory);
        // The erase index is the pointer's offset into the parent's subkeys vector.
        parent->subkeys.erase(parent->subkeys.begin() + (key - parent->subkeys.data()));
        return {};
    });
}

std::optional<KeyStore> current_user_key_store(const std::optional<fs::path>& roaming_app_data) {
    if (!roaming_app_data) return std::nullopt;
    return KeyStore(*roaming_app_data / "zumi-registry" / "current-user");
}

}  // namespace zumi::platform
