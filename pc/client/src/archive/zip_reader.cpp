/*
 * Reads a ZIP archive from a borrowed descriptor in two stages. ZipArchive::open finds the end
 * record by scanning the file's tail and takes the ZIP64 values when a locator sits just before
 * it. It then loads the whole central directory into memory and parses every entry, keeping the
 * directory's start as the offset all entry data must end before. ZipEntryReader::open checks one
 * entry's local header against its directory entry and positions at its data. read then hands out
 * stored bytes directly or inflates raw deflate data, while account and finish hold the running
 * size and CRC-32 to the directory's values.
 */
#include "client/src/archive/zip_reader.hpp"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <string_view>

#include "client/src/archive/cp437.hpp"
#include "common/files/fd_io.hpp"

namespace zumi::zip {
namespace {

// Each signature is compared as a u32 read by Fields, so the constant is the value with the file's
// first byte as the lowest.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;

// Fixed sizes of each record before its variable parts; a 16-bit comment length allows at most
// kMaxCommentSize bytes, so the end record starts within the last kEndSize + kMaxCommentSize bytes
// of the file.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEnd64LocatorSize = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxCommentSize = 0xffff;

constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
// Compared with the high byte of the made-by field; only for this value are the upper 16 bits of
// the external attributes taken as a mode.
constexpr std::uint8_t kMadeOnUnix = 3;
// A 32-bit or 16-bit field with every bit set means the real value is held in the ZIP64 record or
// extra field.
constexpr std::uint32_t kAll32 = 0xffffffff;
constexpr std::uint16_t kAll16 = 0xffff;

// Size of the compressed-input buffer that a ZipEntryReader allocates once and refills from the
// archive.
constexpr std::size_t kInputBufferSize = 64 * 1024;

// Little-endian fields of a header held in memory; the caller checks the length first.
class Fields {
  public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(get(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(get(at, 4)); }
    std::uint64_t u64(std::size_t at) const { return get(at, 8); }

  private:
    std::uint64_t get(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        // Builds from the highest byte down, so the byte at `at` ends lowest: the bytes 0x34 0x12
        // read as u16 give 0x1234.
        for (std::size_t i = size; i-- > 0;) {
            value = (value << 8) | static_cast<std::uint8_t>(bytes_[at + i]);
        }
        return value;
    }
    std::string_view bytes_;
};

// Reads exactly `size` bytes at `offset`; a short file gives `short_error`.
ZipError read_exact(int fd, std::uint64_t offset, void* buffer, std::size_t size,
                    ZipError short_error) {
    // No value from pread_full is a failed read (io); a shorter count means the file ended first,
    // reported as the caller's error so each stage chooses its own.
    const auto got = pread_full(fd, {static_cast<char*>(buffer), size}, offset);
    if (!got) return ZipError::io;
    return *got == size ? ZipError::none : short_error;
}

// Widened to 64 bits so read_zip64_end can overwrite the 32-bit values in place.
struct EndRecord {
    std::uint64_t entry_count = 0;
    std::uint64_t directory_size = 0;
    std::uint64_t directory_offset = 0;
    std::uint64_t position = 0;  // where the record (or its ZIP64 form) starts
};

// Finds the end-of-central-directory record: the last signature in the file's tail whose
// comment fits inside the file.
ZipError find_end_record(int fd, std::uint64_t file_size, EndRecord& end) {
    if (file_size < kEndSize) return ZipError::not_zip;
    // For a 100-byte file the tail is the whole file, starting at offset 0.
    const std::size_t tail_size =
        static_cast<std::size_t>(std::min<std::uint64_t>(file_size, kEndSize + kMaxCommentSize));
    const std::uint64_t tail_start = file_size - tail_size;
    std::string tail(tail_size, '\0');
    if (auto e = read_exact(fd, tail_start, tail.data(), tail_size, ZipError::not_zip);
        e != ZipError::none) {
        return e;
    }
    const Fields f(tail);
    // Scans backward from the last place a full record fits down to 0, so the match nearest the
    // end wins: in a 100-byte archive with no comment the first try is at 78, and 78 + 22 + 0 =
    // 100 passes the comment check.
    for (std::size_t at = tail_size - kEndSize + 1; at-- > 0;) {
        if (f.u32(at) != kEndSignature) continue;
        // A signature whose declared comment would run past the tail is taken as stray bytes and
        // skipped.
        if (at + kEndSize + f.u16(at + 20) > tail_size) continue;
        const std::uint16_t disk = f.u16(at + 4);
        const std::uint16_t directory_disk = f.u16(at + 6);
        const std::uint16_t entries_here = f.u16(at + 8);
        const std::uint16_t entries_total = f.u16(at + 10);
        // Only single-disk archives pass; 0xffff defers to the ZIP64 record. Once a record passes
        // the comment check, any failure here ends the search rather than trying an earlier
        // signature.
        if (disk != 0 && disk != kAll16) return ZipError::not_zip;
        if (directory_disk != 0 && directory_disk != kAll16) return ZipError::not_zip;
        if (entries_here != entries_total) return ZipError::not_zip;
        end.entry_count = entries_total;
        end.directory_size = f.u32(at + 12);
        end.directory_offset = f.u32(at + 16);
        end.position = tail_start + at;
        return ZipError::none;
    }
    return ZipError::not_zip;
}

// Replaces the end record's counts by those of the ZIP64 end record when a locator precedes it.
ZipError read_zip64_end(int fd, EndRecord& end) {
    // With fewer than 20 bytes before the end record no locator fits, so the 32-bit values stand.
    if (end.position < kEnd64LocatorSize) return ZipError::none;
    char locator_bytes[kEnd64LocatorSize];
    if (auto e = read_exact(fd, end.position - kEnd64LocatorSize, locator_bytes, kEnd64LocatorSize,
                            ZipError::not_zip);
        e != ZipError::none) {
        return e;
    }
    const Fields locator({locator_bytes, kEnd64LocatorSize});
    // No locator signature means a plain archive, not an error.
    if (locator.u32(0) != kEnd64LocatorSignature) return ZipError::none;
    if (locator.u32(4) != 0 || locator.u32(16) > 1) return ZipError::not_zip;
    const std::uint64_t record_offset = locator.u64(8);
    // The 56-byte record must end at or before the locator, record_offset + 56 + 20 <= position,
    // checked by subtraction so nothing can wrap.
    if (end.position < kEnd64LocatorSize + kEnd64Size ||
        record_offset > end.position - kEnd64LocatorSize - kEnd64Size) {
        return ZipError::not_zip;
    }
    char record_bytes[kEnd64Size];
    if (auto e = read_exact(fd, record_offset, record_bytes, kEnd64Size, ZipError::not_zip);
        e != ZipError::none) {
        return e;
    }
    const Fields record({record_bytes, kEnd64Size});
    if (record.u32(0) != kEnd64Signature) return ZipError::not_zip;
    // Both disk numbers must be 0 and this disk's entry count must equal the total, the same
    // single-disk rule as find_end_record.
    if (record.u32(16) != 0 || record.u32(20) != 0) return ZipError::not_zip;
    if (record.u64(24) != record.u64(32)) return ZipError::not_zip;
    end.entry_count = record.u64(32);
    end.directory_size = record.u64(40);
    end.directory_offset = record.u64(48);
    // From here the central directory must end before the ZIP64 record, not only before the 32-bit
    // one.
    end.position = record_offset;
    return ZipError::none;
}

// Applies the ZIP64 extra field: each 64-bit value is present only when its 32-bit field is
// all ones, in the order uncompressed size, compressed size, local header offset, disk.
ZipError apply_zip64_extra(std::string_view extra, bool disk_all_ones, ZipEntry& entry) {
    // Walks every id/size block and skips other ids; a block whose size runs past the remaining
    // bytes makes the entry unreadable.
    while (extra.size() >= 4) {
        const Fields f(extra);
        const std::uint16_t id = f.u16(0);
        const std::uint16_t size = f.u16(2);
        if (size > extra.size() - 4) return ZipError::not_zip;
        const std::string_view data = extra.substr(4, size);
        extra.remove_prefix(4 + size);
        if (id != kZip64ExtraId) continue;
        const Fields values(data);
        std::size_t at = 0;
        // take consumes 8 bytes only for a field still all ones, so absent fields take no room:
        // with the uncompressed size and offset all ones but not the compressed size, the block
        // holds 16 bytes, the size first and the offset second.
        auto take = [&](std::uint64_t& field) {
            if (field != kAll32) return true;
            if (data.size() - at < 8) return false;
            field = values.u64(at);
            at += 8;
            return true;
        };
        if (!take(entry.uncompressed_size) || !take(entry.compressed_size) ||
            !take(entry.local_header_offset)) {
            return ZipError::not_zip;
        }
        if (disk_all_ones) {
            // A disk field of 0xffff needs its 32-bit value after the others, and that value must
            // be 0.
            if (data.size() - at < 4 || values.u32(at) != 0) return ZipError::not_zip;
        }
        // Only the first ZIP64 block is used.
        return ZipError::none;
    }
    return disk_all_ones ? ZipError::not_zip : ZipError::none;
}

// Moves `at` past the name, extra field and comment only on success; `at` never passes the
// directory's end, so directory.size() - at cannot wrap.
ZipError parse_central_entry(std::string_view directory, std::size_t& at, ZipEntry& entry) {
    if (directory.size() - at < kCentralSize) return ZipError::not_zip;
    const Fields f(directory.substr(at));
    if (f.u32(0) != kCentralSignature) return ZipError::not_zip;
    const std::uint16_t made_by = f.u16(4);
    const std::size_t name_size = f.u16(28);
    const std::size_t extra_size = f.u16(30);
    const std::size_t comment_size = f.u16(32);
    const std::uint16_t disk = f.u16(34);
    // All three variable parts must lie inside the directory before any is sliced.
    if (directory.size() - at - kCentralSize < name_size + extra_size + comment_size) {
        return ZipError::not_zip;
    }
    if (disk != 0 && disk != kAll16) return ZipError::not_zip;
    entry.flags = f.u16(8);
    entry.method = f.u16(10);
    entry.crc32 = f.u32(16);
    entry.compressed_size = f.u32(20);
    entry.uncompressed_size = f.u32(24);
    entry.local_header_offset = f.u32(42);
    const std::uint32_t external = f.u32(38);
    entry.unix_mode = (made_by >> 8) == kMadeOnUnix ? external >> 16 : 0;
    entry.raw_name.assign(directory.substr(at + kCentralSize, name_size));
    // raw_name keeps the exact bytes that ZipEntryReader::open compares with the local header.
    entry.name = (entry.flags & kFlagUtf8) ? entry.raw_name : cp437_to_utf8(entry.raw_name);
    const std::string_view extra = directory.substr(at + kCentralSize + name_size, extra_size);
    // Applied after the 32-bit fields are stored, since take tests those fields for all ones.
    if (auto e = apply_zip64_extra(extra, disk == kAll16, entry); e != ZipError::none) return e;
    at += kCentralSize + name_size + extra_size + comment_size;
    return ZipError::none;
}

}  // namespace

ZipError ZipArchive::open(int fd) {
    // Reset first so a failed open leaves no entries and a data limit of 0; fd_ holds the new
    // descriptor even on failure.
    fd_ = fd;
    entries_.clear();
    data_limit_ = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ZipError::io;
    if (!S_ISREG(st.st_mode)) return ZipError::not_zip;
    const auto file_size = static_cast<std::uint64_t>(st.st_size);

    EndRecord end;
    if (auto e = find_end_record(fd, file_size, end); e != ZipError::none) return e;
    if (auto e = read_zip64_end(fd, end); e != ZipError::none) return e;
    // The directory must end at or before the end record (or ZIP64 record): offset + size <=
    // position, split so neither side overflows.
    if (end.directory_offset > end.position ||
        end.directory_size > end.position - end.directory_offset) {
        return ZipError::not_zip;
    }
    // Each entry needs at least 46 bytes, so a 100-byte directory holds at most 2; this bounds the
    // loop before any parsing.
    if (end.entry_count > end.directory_size / kCentralSize) return ZipError::not_zip;

    std::string directory(static_cast<std::size_t>(end.directory_size), '\0');
    if (auto e = read_exact(fd, end.directory_offset, directory.data(), directory.size(),
                            ZipError::not_zip);
        e != ZipError::none) {
        return e;
    }
    // Bytes left in the directory after entry_count entries are not examined.
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < end.entry_count; ++i) {
        ZipEntry entry;
        if (auto e = parse_central_entry(directory, at, entry); e != ZipError::none) {
            entries_.clear();
            return e;
        }
        entries_.push_back(std::move(entry));
    }
    // Set only once every entry has parsed.
    data_limit_ = end.directory_offset;
    return ZipError::none;
}

// Value-initialized, so the allocator fields are null, which inflateInit2 takes as zlib's
// defaults.
ZipEntryReader::ZipEntryReader() : inflater_(std::make_unique<z_stream>()) {}

ZipEntryReader::~ZipEntryReader() {
    if (inflater_ready_) inflateEnd(inflater_.get());
}

ZipError ZipEntryReader::open(const ZipArchive& archive, std::size_t index) {
    // Cleared first so that after any failure below, read answers bad_data instead of continuing
    // the previous entry.
    entry_ = nullptr;
    // at throws std::out_of_range for an index past the entries.
    const ZipEntry& entry = archive.entries().at(index);
    if (entry.encrypted()) return ZipError::encrypted;
    if (entry.method != kMethodStored && entry.method != kMethodDeflated) {
        return ZipError::unsupported_method;
    }

    char header_bytes[kLocalSize];
    // The 30-byte header must end by data_limit: offset + 30 <= limit, written without overflow.
    if (entry.local_header_offset > archive.data_limit() ||
        archive.data_limit() - entry.local_header_offset < kLocalSize) {
        return ZipError::bad_local_header;
    }
    if (auto e = read_exact(archive.fd(), entry.local_header_offset, header_bytes, kLocalSize,
                            ZipError::bad_local_header);
        e != ZipError::none) {
        return e == ZipError::io ? ZipError::bad_local_header : e;
    }
    const Fields header({header_bytes, kLocalSize});
    if (header.u32(0) != kLocalSignature) return ZipError::bad_local_header;
    // The local header's own encryption bit is checked as well as the directory's.
    if (header.u16(6) & 0x0001) return ZipError::encrypted;
    const std::uint64_t name_offset = entry.local_header_offset + kLocalSize;
    const std::size_t name_size = header.u16(26);
    const std::size_t extra_size = header.u16(28);
    const std::uint64_t data_offset = name_offset + name_size + extra_size;
    // Sizes and CRC used later come only from the directory entry; the local header adds the
    // name-length match and the bound that the compressed data ends by data_limit.
    if (name_size != entry.raw_name.size() || data_offset > archive.data_limit() ||
        archive.data_limit() - data_offset < entry.compressed_size) {
        return ZipError::bad_local_header;
    }
    std::string local_name(name_size, '\0');
    if (read_exact(archive.fd(), name_offset, local_name.data(), name_size,
                   ZipError::bad_local_header) != ZipError::none ||
        local_name != entry.raw_name) {
        return ZipError::bad_local_header;
    }

    if (entry.method == kMethodDeflated) {
        z_stream* z = inflater_.get();
        // Negative window bits select raw deflate with no zlib wrapper, as ZIP stores it; an
        // inflater used before is reset, not initialized again.
        const int rc = inflater_ready_ ? inflateReset(z) : inflateInit2(z, -MAX_WBITS);
        if (rc != Z_OK) return ZipError::bad_data;
        inflater_ready_ = true;
        // Drops input left from a previous entry so the first read refills from this one.
        z->next_in = nullptr;
        z->avail_in = 0;
        if (input_.empty()) input_.resize(kInputBufferSize);
    }
    fd_ = archive.fd();
    entry_ = &entry;
    next_offset_ = data_offset;
    compressed_left_ = entry.compressed_size;
    produced_ = 0;
    // crc32 with a null buffer gives the starting value of the running CRC.
    crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    stream_ended_ = false;
    return ZipError::none;
}

ZipError ZipEntryReader::read(std::span<unsigned char> out, std::size_t& got) {
    got = 0;
    // An unopened or failed reader, or an empty buffer, gives bad_data with got 0.
    if (entry_ == nullptr || out.empty()) return ZipError::bad_data;
    return entry_->method == kMethodStored ? read_stored(out, got) : read_deflated(out, got);
}

ZipError ZipEntryReader::read_stored(std::span<unsigned char> out, std::size_t& got) {
    if (compressed_left_ == 0) return finish(got);
    const auto size =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), compressed_left_));
    if (auto e = read_exact(fd_, next_offset_, out.data(), size, ZipError::bad_data);
        e != ZipError::none) {
        return e;
    }
    next_offset_ += size;
    compressed_left_ -= size;
    got = size;
    // If the compressed size exceeds the uncompressed one, account reports too_long; if it is
    // smaller, finish reports bad_data.
    return account(out.first(size));
}

ZipError ZipEntryReader::read_deflated(std::span<unsigned char> out, std::size_t& got) {
    z_stream* z = inflater_.get();
    // Loops until inflate yields output or the stream ends, so a call gives got 0 only at the
    // entry's end.
    while (!stream_ended_) {
        // Refills only when the previous chunk is used up and compressed bytes remain, so reading
        // stops at compressed_size.
        if (z->avail_in == 0 && compressed_left_ > 0) {
            const auto size =
                static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), compressed_left_));
            if (auto e = read_exact(fd_, next_offset_, input_.data(), size, ZipError::bad_data);
                e != ZipError::none) {
                return e;
            }
            next_offset_ += size;
            compressed_left_ -= size;
            z->next_in = input_.data();
            z->avail_in = static_cast<uInt>(size);
        }
        // avail_out is a zlib uInt, so a large buffer is offered at most 2^30 bytes per call.
        const auto room = static_cast<uInt>(std::min<std::size_t>(out.size(), 1u << 30));
        z->next_out = out.data();
        z->avail_out = room;
        const int rc = inflate(z, Z_NO_FLUSH);
        const std::size_t produced = room - z->avail_out;
        // Output from this same call is still returned first; the next read skips the loop and
        // goes to finish.
        if (rc == Z_STREAM_END) {
            stream_ended_ = true;
        } else if (rc == Z_BUF_ERROR && z->avail_in == 0 && compressed_left_ == 0) {
            return ZipError::bad_data;  // the compressed data ended inside the stream
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            return ZipError::bad_data;
        }
        if (produced > 0) {
            got = produced;
            return account(out.first(produced));
        }
    }
    return finish(got);
}

ZipError ZipEntryReader::account(std::span<const unsigned char> produced) {
    produced_ += produced.size();
    // The size check comes before the CRC update, so too much data fails as soon as it appears.
    if (produced_ > entry_->uncompressed_size) return ZipError::too_long;
    crc_ = static_cast<std::uint32_t>(crc32_z(crc_, produced.data(), produced.size()));
    return ZipError::none;
}

ZipError ZipEntryReader::finish(std::size_t& got) {
    got = 0;
    // Reading again after the end repeats these checks and again gives none with got 0.
    if (produced_ != entry_->uncompressed_size) return ZipError::bad_data;
    if (crc_ != entry_->crc32) return ZipError::crc_mismatch;
    return ZipError::none;
}

}  // namespace zumi::zip
