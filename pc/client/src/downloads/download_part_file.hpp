#pragma once
// The partial download on disk: examined and opened without following links, written in full,
// and hashed as it grows.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/bytes/sha256.hpp"
#include "common/files/unique_fd.hpp"

namespace zumi {

enum class PartProbe { failed };

// The length of the partial download, nothing when nothing is there; `failed` when the path
// cannot be examined or is no regular file (a folder, a link of any kind, a device...).
[[nodiscard]] std::expected<std::optional<std::uint64_t>, PartProbe> probe_part_file(
    const std::filesystem::path& path);

// An open partial download. When it starts from empty, or when its existing bytes could be read
// back, it keeps the SHA-256 of its whole contents as they are written. Each body chunk is
// hashed on a helper thread while the caller writes it, so that hashing does not slow the
// writes down.
class PartFile {
  public:
    enum class Mode { restart, append };

    // Creates it if missing; `restart` empties it. Nothing when it cannot be opened (a link, no
    // regular file, no permission...).
    static std::optional<PartFile> open(const std::filesystem::path& path, Mode mode);

    PartFile(PartFile&&) = default;
    PartFile& operator=(PartFile&&) = delete;
    // Waits for the chunk being hashed.
    ~PartFile();

    // Starts hashing the next chunk, which the caller then writes in full (or the digest is not
    // asked for): once the chunk before it is hashed.
    void hash_chunk(std::shared_ptr<const std::string> chunk);
    // Writes all of `bytes`; false on a write failure.
    bool write(std::string_view bytes);
    // The digest of everything in the file, when it was followed from the start.
    std::optional<std::string> finish_digest();
    // Closes the file; false when the system reports a failed write on closing.
    bool close() { return fd_.close(); }

  private:
    PartFile(UniqueFd fd, std::unique_ptr<StreamingSha256> digest)
        : fd_(std::move(fd)), digest_(std::move(digest)) {}
    void wait_for_hashing();

    UniqueFd fd_;
    std::unique_ptr<StreamingSha256> digest_;  // used only by the helper while `hashing_` runs
    std::future<bool> hashing_;                // false when the library refused a chunk
};

}  // namespace zumi
