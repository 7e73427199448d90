/*
 * Converts shell links to and from bytes. Writer appends little-endian integers and UTF-16 units
 * to a growing string. Reader consumes them from the front of a view and reports a short read as
 * failure. encode_shell_link writes the header, the ID list when its flag is set, the flagged
 * strings and a terminal block. decode_shell_link mirrors that order, also skipping a LinkInfo
 * structure and any extra-data blocks. Both walk the same kStringFields table, so the string order
 * cannot diverge.
 */
#include "platform/shell_link_format.hpp"

#include <array>

#include "common/files/utf8.hpp"

namespace zumi::platform {

namespace {

// Written as the first field; the decoder refuses any other value there.
constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::array<unsigned char, 16> kLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// The computer folder, {20D04FE0-3AEA-1069-A2D8-08002B30309D}.
constexpr std::array<unsigned char, 16> kComputerGuid = {
    0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
constexpr unsigned char kRootFolderItem = 0x1F;
constexpr unsigned char kComputerSortIndex = 0x50;
constexpr unsigned char kVolumeItem = 0x2F;
// The volume name must be shorter than this field so that at least one zero byte ends it; "/"
// becomes 0x2F, '/', then 21 zeros.
constexpr std::size_t kVolumeNameField = 22;
constexpr unsigned char kFileEntryItem = 0x30;
constexpr unsigned char kFileEntryFolder = 0x01;
constexpr unsigned char kFileEntryFile = 0x02;
constexpr unsigned char kFileEntryUnicode = 0x04;
// The largest value a 16-bit size or count field holds.
constexpr std::size_t kMaxU16 = 0xFFFF;

// Each wider write splits into two narrower ones, low half first, so u32(0x4C) appends 4C 00 00
// 00.
class Writer {
  public:
    void u8(unsigned char v) { out_ += static_cast<char>(v); }
    void u16(std::uint16_t v) {
        u8(v & 0xff);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void u64(std::uint64_t v) {
        u32(v & 0xffffffff);
        u32(v >> 32);
    }
    template <std::size_t N>
    void bytes(const std::array<unsigned char, N>& b) {
        for (unsigned char c : b) u8(c);
    }
    // Writes two bytes per unit and no terminator; callers add one where the format needs it.
    void units(std::u16string_view text) {
        for (char16_t unit : text) u16(unit);
    }
    std::string& out() { return out_; }

  private:
    std::string out_;
};

class Reader {
  public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool done() const { return rest_.empty(); }

    std::optional<std::uint64_t> number(std::size_t size) {
        if (rest_.size() < size) return std::nullopt;
        std::uint64_t v = 0;
        // Builds the value from the last byte down, so bytes 4C 00 give 0x4C. A short view returns
        // none without consuming anything.
        for (std::size_t i = size; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(rest_[i]);
        rest_.remove_prefix(size);
        return v;
    }
    bool u8(std::uint8_t& v) { return take(v, 1); }
    bool u16(std::uint16_t& v) { return take(v, 2); }
    bool u32(std::uint32_t& v) { return take(v, 4); }
    bool u64(std::uint64_t& v) { return take(v, 8); }

    std::optional<std::string_view> bytes(std::size_t size) {
        if (rest_.size() < size) return std::nullopt;
        std::string_view taken = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return taken;
    }
    template <std::size_t N>
    bool literal(const std::array<unsigned char, N>& expected) {
        auto taken = bytes(N);
        return taken && std::equal(expected.begin(), expected.end(), taken->begin(),
                                   [](unsigned char a, char b) {
                                       return a == static_cast<unsigned char>(b);
                                   });
    }

    // `count` UTF-16 units as UTF-8.
    std::optional<std::string> units(std::size_t count) {
        std::u16string text;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t unit = 0;
            if (!u16(unit)) return std::nullopt;
            text += static_cast<char16_t>(unit);
        }
        return from_utf16(text);
    }

    // UTF-16 units up to a zero unit, as UTF-8.
    std::optional<std::string> zero_terminated_units() {
        std::u16string text;
        for (;;) {
            std::uint16_t unit = 0;
            if (!u16(unit)) return std::nullopt;
            if (unit == 0) return from_utf16(text);
            text += static_cast<char16_t>(unit);
        }
    }

  private:
    template <typename T>
    bool take(T& v, std::size_t size) {
        auto n = number(size);
        if (!n) return false;
        v = static_cast<T>(*n);
        return true;
    }

    std::string_view rest_;
};

// One item's data, without its size field; none when it does not fit an item.
std::optional<std::string> encode_item(const LinkItem& item) {
    Writer w;
    switch (item.kind) {
        case LinkItemKind::computer:
            w.u8(kRootFolderItem);
            w.u8(kComputerSortIndex);
            w.bytes(kComputerGuid);
            break;
        case LinkItemKind::volume:
            if (item.name.size() >= kVolumeNameField) return std::nullopt;
            w.u8(kVolumeItem);
            w.out() += item.name;
            w.out().append(kVolumeNameField - item.name.size(), '\0');
            break;
        case LinkItemKind::folder:
        case LinkItemKind::file: {
            const bool folder = item.kind == LinkItemKind::folder;
            w.u8(kFileEntryItem | kFileEntryUnicode | (folder ? kFileEntryFolder : kFileEntryFile));
            // A zero byte after the type; the decoder reads it and ignores it.
            w.u8(0);
            w.u32(item.file_size);
            w.u32(item.write_time);
            w.u16(item.attributes);
            w.units(to_utf16(item.name));
            // The zero unit that the decoder's zero_terminated_units looks for to find the end of
            // the name.
            w.u16(0);
            break;
        }
    }
    if (w.out().size() + 2 > kMaxU16) return std::nullopt;
    return std::move(w.out());
}

// The data excludes the size field. Computer and volume items must fill their data exactly, while
// file entries may carry trailing bytes, which are left unread.
std::optional<LinkItem> decode_item(std::string_view data) {
    Reader r(data);
    std::uint8_t type = 0;
    if (!r.u8(type)) return std::nullopt;
    LinkItem item;
    if (type == kRootFolderItem) {
        std::uint8_t sort_index = 0;
        if (!r.u8(sort_index) || sort_index != kComputerSortIndex || !r.literal(kComputerGuid) ||
            !r.done()) {
            return std::nullopt;
        }
        item.kind = LinkItemKind::computer;
        return item;
    }
    if (type == kVolumeItem) {
        auto field = r.bytes(kVolumeNameField);
        if (!field || !r.done()) return std::nullopt;
        item.kind = LinkItemKind::volume;
        // The name is cut at the first zero byte; with no zero byte, all 22 bytes are kept.
        item.name = std::string(field->substr(0, field->find('\0')));
        if (!is_valid_utf8(item.name)) return std::nullopt;
        return item;
    }
    // Exactly one of the folder and file bits must be set: both set gives 3 and is refused, as is
    // a type whose bits under mask 0x70 differ from kFileEntryItem or that lacks the Unicode bit.
    const unsigned char kind = type & (kFileEntryFolder | kFileEntryFile);
    if ((type & 0x70) != kFileEntryItem || (type & kFileEntryUnicode) == 0 ||
        (kind != kFileEntryFolder && kind != kFileEntryFile)) {
        return std::nullopt;
    }
    item.kind = kind == kFileEntryFolder ? LinkItemKind::folder : LinkItemKind::file;
    std::uint8_t unused = 0;
    if (!r.u8(unused) || !r.u32(item.file_size) || !r.u32(item.write_time) ||
        !r.u16(item.attributes)) {
        return std::nullopt;
    }
    auto name = r.zero_terminated_units();
    if (!name) return std::nullopt;
    item.name = std::move(*name);
    return item;  // extension blocks that may follow the name are not read
}

// list_size covers every item and the 2-byte zero terminator, and nothing may follow that
// terminator inside the list. Each item size counts its own two bytes, so a size below 3 cannot
// hold even a type byte.
bool decode_id_list(Reader& r, std::vector<LinkItem>& items) {
    std::uint16_t list_size = 0;
    if (!r.u16(list_size)) return false;
    auto list = r.bytes(list_size);
    if (!list) return false;
    Reader items_reader(*list);
    for (;;) {
        std::uint16_t item_size = 0;
        if (!items_reader.u16(item_size)) return false;
        if (item_size == 0) return items_reader.done();
        if (item_size < 3) return false;
        auto data = items_reader.bytes(item_size - 2u);
        if (!data) return false;
        auto item = decode_item(*data);
        if (!item) return false;
        items.push_back(std::move(*item));
    }
}

// A string-data entry: its count of UTF-16 units, then the units.
bool write_string(Writer& w, const std::string& text) {
    const std::u16string units = to_utf16(text);
    if (units.size() > kMaxU16) return false;
    w.u16(static_cast<std::uint16_t>(units.size()));
    w.units(units);
    return true;
}

bool read_string(Reader& r, std::string& text) {
    std::uint16_t count = 0;
    if (!r.u16(count)) return false;
    auto units = r.units(count);
    if (!units) return false;
    text = std::move(*units);
    return true;
}

// A pointer to member lets the encoder and decoder loop over one table for both the flag test and
// the field access.
struct StringField {
    std::uint32_t flag;
    std::string ShellLink::*member;
};

// The string data, in the order the format keeps them.
constexpr StringField kStringFields[] = {
    {kHasName, &ShellLink::name},
    {kHasRelativePath, &ShellLink::relative_path},
    {kHasWorkingDir, &ShellLink::working_dir},
    {kHasArguments, &ShellLink::arguments},
    {kHasIconLocation, &ShellLink::icon_location},
};

// The size counts its own 4 bytes; the minimum keeps size - 4 from wrapping below zero.
bool skip_sized_block(Reader& r, std::uint32_t minimum) {
    std::uint32_t size = 0;
    if (!r.u32(size) || size < minimum) return false;
    return r.bytes(size - 4u).has_value();
}

}  // namespace

// The header follows a fixed field order. The ID list and each string are written only when the
// caller's flags ask for them, so the flags decide the layout.
std::optional<std::string> encode_shell_link(const ShellLink& link) {
    Writer w;
    w.u32(kHeaderSize);
    w.bytes(kLinkClsid);
    w.u32(link.flags);
    w.u32(link.file_attributes);
    w.u64(link.creation_time);
    w.u64(link.access_time);
    w.u64(link.write_time);
    w.u32(link.file_size);
    w.u32(0);  // icon index
    w.u32(link.show_command);
    w.u16(0);  // hot key
    w.u16(0);  // reserved
    w.u32(0);
    w.u32(0);

    if (link.flags & kHasLinkTargetIdList) {
        std::string list;
        for (const LinkItem& item : link.items) {
            auto data = encode_item(item);
            if (!data) return std::nullopt;
            Writer size;
            // Cannot overflow: encode_item has already refused data longer than 65,533 bytes.
            size.u16(static_cast<std::uint16_t>(data->size() + 2));
            list += size.out() + *data;
        }
        if (list.size() + 2 > kMaxU16) return std::nullopt;
        // The list size includes the 2-byte zero written after the items, so computer (20) plus
        // volume "/" (25) gives 47.
        w.u16(static_cast<std::uint16_t>(list.size() + 2));
        w.out() += list;
        w.u16(0);
    }
    for (const StringField& field : kStringFields) {
        if ((link.flags & field.flag) && !write_string(w, link.*field.member)) return std::nullopt;
    }
    // Any block size below 4 ends the extra data; the decoder stops at this zero.
    w.u32(0);  // terminal block
    return std::move(w.out());
}

std::optional<ShellLink> decode_shell_link(std::string_view bytes) {
    Reader r(bytes);
    ShellLink link;
    std::uint32_t header_size = 0;
    std::uint32_t icon_index = 0;
    std::uint16_t hot_key = 0;
    std::uint16_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    std::uint32_t reserved3 = 0;
    if (!r.u32(header_size) || header_size != kHeaderSize || !r.literal(kLinkClsid) ||
        !r.u32(link.flags) || !r.u32(link.file_attributes) || !r.u64(link.creation_time) ||
        !r.u64(link.access_time) || !r.u64(link.write_time) || !r.u32(link.file_size) ||
        !r.u32(icon_index) || !r.u32(link.show_command) || !r.u16(hot_key) || !r.u16(reserved1) ||
        !r.u32(reserved2) || !r.u32(reserved3)) {
        return std::nullopt;
    }
    // The icon index and hot key are read and then dropped, but the reserved fields must be zero.
    if (reserved1 != 0 || reserved2 != 0 || reserved3 != 0) return std::nullopt;
    if ((link.flags & kIsUnicode) == 0) return std::nullopt;
    if ((link.flags & kHasLinkTargetIdList) && !decode_id_list(r, link.items)) return std::nullopt;
    // LinkInfo is stepped over and none of its content is kept in the result.
    if ((link.flags & kHasLinkInfo) && !skip_sized_block(r, 4)) return std::nullopt;
    for (const StringField& field : kStringFields) {
        if ((link.flags & field.flag) && !read_string(r, link.*field.member)) return std::nullopt;
    }
    for (;;) {
        std::uint32_t block_size = 0;
        if (!r.u32(block_size)) return std::nullopt;
        if (block_size < 4) break;  // the terminal block
        // Sizes 4 to 7 are too small for a block header and signature, so they are refused; larger
        // blocks are skipped whole.
        if (block_size < 8 || !r.bytes(block_size - 4u)) return std::nullopt;
    }
    // No bytes may follow the terminal block.
    if (!r.done()) return std::nullopt;
    return link;
}

}  // namespace zumi::platform
