#pragma once
// Reading ZIP archives: the end record (ZIP64 included), the central directory, and the data
// of one entry at a time (stored or deflated), checked against the entry's size and CRC-32.
// The reader never trusts the archive: every offset and length is checked against the file.
// Results are plain error values so that the reader also builds in the fuzzing harness.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct z_stream_s;

namespace zumi::zip {

enum class ZipError {
    none,
    io,                  // the archive file could not be read
    not_zip,             // no end record, or the central directory does not hold together
    encrypted,           // the entry is encrypted
    unsupported_method,  // neither stored nor deflated
    bad_local_header,    // local header missing, unreadable or disagreeing with the directory
    bad_data,            // data that does not inflate, or fewer bytes than the entry declares
    crc_mismatch,        // the data's CRC-32 differs from the entry's
    too_long,            // the data runs past the size the entry declares
};

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

struct ZipEntry {
    std::string name;      // UTF-8: as stored when flagged so, else converted from code page 437
    std::string raw_name;  // the name's bytes as stored
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc32 = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t uncompressed_size = 0;
    std::uint64_t local_header_offset = 0;
    std::uint32_t unix_mode = 0;  // file type and permission bits when made on Unix, else 0

    bool encrypted() const { return (flags & 0x0001) != 0; }
};

class ZipArchive {
  public:
    // Reads the end record and the whole central directory of the archive open at `fd`.
    // The descriptor is borrowed and must stay open while the archive is read.
    ZipError open(int fd);

    const std::vector<ZipEntry>& entries() const { return entries_; }
    int fd() const { return fd_; }
    // Entry data must end before this offset (the start of the central directory).
    std::uint64_t data_limit() const { return data_limit_; }

  private:
    int fd_ = -1;
    std::uint64_t data_limit_ = 0;
    std::vector<ZipEntry> entries_;
};

// Reads the uncompressed data of one entry at a time. One reader serves a whole archive, so
// its buffer and inflater are allocated once.
class ZipEntryReader {
  public:
    ZipEntryReader();
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    // Checks the entry (encryption, method) and its local header, then positions the reader at
    // the start of its data.
    ZipError open(const ZipArchive& archive, std::size_t index);

    // Reads the next bytes of the open entry into `out` (which must not be empty). `got` is 0
    // once the entry has ended with its declared size and CRC-32.
    ZipError read(std::span<unsigned char> out, std::size_t& got);

  private:
    ZipError read_stored(std::span<unsigned char> out, std::size_t& got);
    ZipError read_deflated(std::span<unsigned char> out, std::size_t& got);
    ZipError finish(std::size_t& got);
    ZipError account(std::span<const unsigned char> produced);

    int fd_ = -1;
    const ZipEntry* entry_ = nullptr;
    std::uint64_t next_offset_ = 0;      // archive offset of the next compressed byte
    std::uint64_t compressed_left_ = 0;  // compressed bytes not yet read from the archive
    std::uint64_t produced_ = 0;         // uncompressed bytes handed out so far
    std::uint32_t crc_ = 0;
    bool stream_ended_ = false;
    std::unique_ptr<z_stream_s> inflater_;
    bool inflater_ready_ = false;
    std::vector<unsigned char> input_;
};

}  // namespace zumi::zip
