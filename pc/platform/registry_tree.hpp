#pragma once
// The registry's keys and values in memory, and the store file that holds one tree of them.
//
// Key and value names compare case-insensitively (each character by its upper-case form) and
// keep the case they were first written with. Data are the value's bytes as the other system
// stores them: REG_SZ text as UTF-16LE with one terminating zero unit, REG_DWORD as 4
// little-endian bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumi::platform {

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegDword = 4;

struct RegistryValue {
    std::string name;  // UTF-8; empty for the key's default value
    std::uint32_t type = 0;
    std::string data;  // raw bytes
};

struct RegistryKey {
    std::string name;                   // UTF-8, without backslashes; empty only for the root
    std::vector<RegistryValue> values;  // in the order they were first written
    std::vector<RegistryKey> subkeys;   // in the order they were created

    RegistryKey* find_subkey(std::string_view name);
    const RegistryKey* find_subkey(std::string_view name) const;
    RegistryValue* find_value(std::string_view name);
    const RegistryValue* find_value(std::string_view name) const;
};

// The form in which names are compared: each character replaced by its upper-case form.
std::string fold_registry_name(std::string_view name);

// Whether `name` may name a key: well-formed UTF-8, 1 to 255 characters, no backslash.
bool is_valid_key_name(std::string_view name);
// Whether `name` may name a value: well-formed UTF-8, at most 16,383 characters.
bool is_valid_value_name(std::string_view name);

// REG_SZ data for UTF-8 text (ill-formed bytes become U+FFFD); REG_DWORD data.
std::string reg_sz_data(std::string_view text);
std::string reg_dword_data(std::uint32_t number);

// The store file's bytes for a whole tree, and back. Decoding refuses anything the encoder
// would not write: a wrong signature, a cut or overlong file, an invalid or duplicate name, a
// tree deeper than 512 keys.
std::string encode_registry(const RegistryKey& root);
std::optional<RegistryKey> decode_registry(std::string_view bytes);

}  // namespace zumi::platform
