/*
 * Holds the registry tree's name rules, case-insensitive lookup, value-data helpers and binary
 * file format. A file is the signature followed by the root key. Each key is written as its name,
 * then its values (name, type, data), then its subkeys recursively, with every count and length a
 * little-endian 32-bit number. Decoding rejects bad names, case-folded duplicates, excess depth,
 * truncation and trailing bytes.
 */
#include "platform/registry_tree.hpp"

#include <glib.h>

#include <set>

#include "common/files/utf8.hpp"

namespace zumi::platform {

namespace {

constexpr std::string_view kSignature = "ZUMIREG\x01";
constexpr int kMaxDepth = 512;

template <typename Item>
Item* find_named(std::vector<Item>& items, std::string_view name) {
    const std::string folded = fold_registry_name(name);
    for (Item& item : items) {
        if (fold_registry_name(item.name) == folded) return &item;
    }
    return nullptr;
}

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    // Counts UTF-8 lead bytes, that is code points: "é" is the two bytes 0xC3 0xA9 but counts 1.
    for (unsigned char byte : text) count += (byte & 0xc0) != 0x80;
    return count;
}

void put_u32(std::string& out, std::uint32_t number) {
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((number >> shift) & 0xff);
}

void put_bytes(std::string& out, std::string_view bytes) {
    put_u32(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
}

void encode_key(std::string& out, const RegistryKey& key) {
    put_bytes(out, key.name);
    put_u32(out, static_cast<std::uint32_t>(key.values.size()));
    for (const RegistryValue& value : key.values) {
        put_bytes(out, value.name);
        put_u32(out, value.type);
        put_bytes(out, value.data);
    }
    put_u32(out, static_cast<std::uint32_t>(key.subkeys.size()));
    for (const RegistryKey& subkey : key.subkeys) encode_key(out, subkey);
}

class Decoder {
  public:
    explicit Decoder(std::string_view bytes) : rest_(bytes) {}

    bool done() const { return rest_.empty(); }

    bool take_literal(std::string_view literal) {
        if (!rest_.starts_with(literal)) return false;
        rest_.remove_prefix(literal.size());
        return true;
    }

    std::optional<std::uint32_t> take_u32() {
        if (rest_.size() < 4) return std::nullopt;
        std::uint32_t number = 0;
        // Reassembles the little-endian bytes, starting from the most significant one at index 3.
        for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(rest_[i]);
        rest_.remove_prefix(4);
        return number;
    }

    std::optional<std::string_view> take_bytes() {
        auto size = take_u32();
        // A length beyond the remaining bytes means a truncated file.
        if (!size || *size > rest_.size()) return std::nullopt;
        std::string_view bytes = rest_.substr(0, *size);
        rest_.remove_prefix(*size);
        return bytes;
    }

    // One key with everything below it; `root` keys have an empty name.
    bool take_key(RegistryKey& key, int depth) {
        if (depth > kMaxDepth) return false;
        auto name = take_bytes();
        if (!name) return false;
        // Only the root, at depth 0, has an empty name; every other key must pass
        // is_valid_key_name.
        if (depth == 0 ? !name->empty() : !is_valid_key_name(*name)) return false;
        key.name = std::string(*name);

        auto value_count = take_u32();
        if (!value_count) return false;
        std::set<std::string> value_names;
        for (std::uint32_t i = 0; i < *value_count; ++i) {
            auto value_name = take_bytes();
            // Each field is read only when the previous one succeeded, so a truncated value leaves
            // data empty and fails.
            auto type = value_name ? take_u32() : std::nullopt;
            auto data = type ? take_bytes() : std::nullopt;
            if (!data || !is_valid_value_name(*value_name) ||
                !value_names.insert(fold_registry_name(*value_name)).second) {
                return false;
            }
            key.values.push_back({std::string(*value_name), *type, std::string(*data)});
        }

        auto subkey_count = take_u32();
        if (!subkey_count) return false;
        std::set<std::string> subkey_names;
        for (std::uint32_t i = 0; i < *subkey_count; ++i) {
            RegistryKey subkey;
            if (!take_key(subkey, depth + 1) ||
                !subkey_names.insert(fold_registry_name(subkey.name)).second) {
                return false;
            }
            key.subkeys.push_back(std::move(subkey));
        }
        return true;
    }

  private:
    std::string_view rest_;
};

}  // namespace

RegistryKey* RegistryKey::find_subkey(std::string_view name) {
    return find_named(subkeys, name);
}
const RegistryKey* RegistryKey::find_subkey(std::string_view name) const {
    return const_cast<RegistryKey*>(this)->find_subkey(name);
}
RegistryValue* RegistryKey::find_value(std::string_view name) {
    return find_named(values, name);
}
const RegistryValue* RegistryKey::find_value(std::string_view name) const {
    return const_cast<RegistryKey*>(this)->find_value(name);
}

std::string fold_registry_name(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    // g_utf8_get_char and g_utf8_next_char expect valid UTF-8, so the name passes through
    // to_valid_utf8 first.
    const std::string text = to_valid_utf8(name);
    for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
        char buffer[6];
        // Each character is upper-cased with g_unichar_toupper, so "abc" folds to "ABC".
        const gint length = g_unichar_to_utf8(g_unichar_toupper(g_utf8_get_char(p)), buffer);
        folded.append(buffer, static_cast<std::size_t>(length));
    }
    return folded;
}

bool is_valid_key_name(std::string_view name) {
    // Counts characters, not bytes, against the limit, and forbids the backslash that separates
    // path names.
    return !name.empty() && is_valid_utf8(name) && character_count(name) <= 255 &&
           name.find('\\') == std::string_view::npos;
}

bool is_valid_value_name(std::string_view name) {
    // Unlike a key name, an empty value name is valid.
    return is_valid_utf8(name) && character_count(name) <= 16383;
}

std::string reg_sz_data(std::string_view text) {
    std::string data;
    // Stores UTF-16 units low byte first and ends with a two-byte zero, so "A" gives 41 00 00 00.
    for (char16_t unit : to_utf16(text)) {
        data += static_cast<char>(unit & 0xff);
        data += static_cast<char>(unit >> 8);
    }
    data.append(2, '\0');
    return data;
}

std::string reg_dword_data(std::uint32_t number) {
    std::string data;
    put_u32(data, number);
    return data;
}

std::string encode_registry(const RegistryKey& root) {
    std::string out(kSignature);
    encode_key(out, root);
    return out;
}

std::optional<RegistryKey> decode_registry(std::string_view bytes) {
    Decoder decoder(bytes);
    RegistryKey root;
    // Any bytes left after the root key make the whole file invalid.
    if (!decoder.take_literal(kSignature) || !decoder.take_key(root, 0) || !decoder.done()) {
        return std::nullopt;
    }
    return root;
}

}  // namespace zumi::platform
