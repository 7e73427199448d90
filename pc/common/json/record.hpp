#pragma once
// Records read from and written to JSON by one description each.
//
//   struct ApiError { std::string code; };
//   template <> struct zumi::json::Fields<ApiError> {
//       static constexpr std::tuple list{required("code", &ApiError::code)};
//   };
//   auto error = zumi::json::read<ApiError>(body);   // std::expected<ApiError, ReadError>
//   std::string text = zumi::json::write(*error);     // {"code":"..."}
//
// Reading: a JSON object; members matched to fields by exact key; other members skipped
// (their values only need to be well-formed); a field's key given twice, or a `required`
// field's key missing, fails. An `optional` field that is absent keeps the value the record
// was built with (`T{}`). null is accepted only by `std::optional` members and gives none.
// One bad value fails the whole record, its enclosing records and arrays.
//
// Member kinds: bool; integers of any width (a JSON number without fraction or exponent,
// within the width); float and double (any JSON number, nearest 32-bit or 64-bit value);
// std::string; Uuid; enumerations described by EnumTexts; nlohmann::json (any value, kept as
// it came; include <nlohmann/json.hpp> to use it); std::optional and std::vector of these;
// other records.
//
// Writing: compact, every field in table order, none written as null; floats in their
// shortest round-trip form (writer.hpp).

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/json/reader.hpp"
#include "common/json/tokens.hpp"
#include "common/json/uuid.hpp"
#include "common/json/writer.hpp"

namespace zumi::json {

// Specialise with `static constexpr std::tuple list{required(...), optional(...), ...}`,
// fields in declaration order (the order they are written in).
template <class Record>
struct Fields;

// Specialise for an enumeration read and written as text, with
// `static constexpr std::array<std::string_view, N> texts{...}`: enumerator i is texts[i].
template <class Enum>
struct EnumTexts;

template <class Record, class Member>
struct Field {
    std::string_view key;
    Member Record::*member;
    bool required;
};

template <class Record, class Member>
constexpr Field<Record, Member> required(std::string_view key, Member Record::*member) {
    return {key, member, true};
}

template <class Record, class Member>
constexpr Field<Record, Member> optional(std::string_view key, Member Record::*member) {
    return {key, member, false};
}

template <class T>
concept Described = requires {
    Fields<T>::list;
};

template <class T>
concept TextEnum = std::is_enum_v<T> && requires {
    EnumTexts<T>::texts;
};

namespace detail {

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <class T>
inline constexpr bool is_vector = false;
template <class T>
inline constexpr bool is_vector<std::vector<T>> = true;

template <class T>
inline constexpr bool unsupported = false;

template <class Record>
constexpr std::size_t field_count =
    std::tuple_size_v<std::remove_cvref_t<decltype(Fields<Record>::list)>>;

// Calls fn(field) on the field at run-time position `index` of the record's table.
template <class Record, class Fn>
bool with_field(std::size_t index, Fn&& fn) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        bool result = false;
        static_cast<void>(
            ((index == I && (result = fn(std::get<I>(Fields<Record>::list)), true)) || ...));
        return result;
    }
    (std::make_index_sequence<field_count<Record>>{});
}

template <class Record>
constexpr auto field_keys = std::apply(
    [](const auto&... field) {
        return std::array<std::string_view, sizeof...(field)>{field.key...};
    },
    Fields<Record>::list);

template <class Record>
constexpr auto field_required = std::apply(
    [](const auto&... field) { return std::array<bool, sizeof...(field)>{field.required...}; },
    Fields<Record>::list);

// Fails on null with its own fault, on any other type with `wrong_type`.
inline bool fail_type(Reader& in) {
    return in.fail(in.peek().kind == TokenKind::null ? Fault::null_not_allowed : Fault::wrong_type);
}

template <class T>
bool read_value(Reader& in, T& out);

template <class Record>
bool read_record(Reader& in, Record& out) {
    if (in.peek().kind != TokenKind::begin_object) return fail_type(in);
    in.next();
    constexpr auto& keys = field_keys<Record>;
    std::array<bool, keys.size()> seen{};
    while (in.peek().kind == TokenKind::key) {
        const std::string& key = in.next().text;
        std::size_t index = 0;
        while (index < keys.size() && keys[index] != key) ++index;
        if (index == keys.size()) {
            in.skip_value();
            continue;
        }
        if (seen[index]) {
            in.fail(Fault::duplicate_member);
            in.name_member(key);
            return false;
        }
        seen[index] = true;
        const bool ok = with_field<Record>(
            index, [&](const auto& field) { return read_value(in, out.*field.member); });
        if (!ok) {
            in.name_member(key);
            return false;
        }
    }
    in.next();  // end of object
    constexpr auto& required = field_required<Record>;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (required[i] && !seen[i]) {
            in.fail(Fault::missing_member);
            in.name_member(keys[i]);
            return false;
        }
    }
    return true;
}

template <class T>
bool read_value(Reader& in, T& out) {
    if constexpr (std::same_as<T, bool>) {
        return read_bool(in, out);
    } else if constexpr (std::integral<T> && std::is_signed_v<T>) {
        std::int64_t value = 0;
        if (!read_signed(in, value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::integral<T>) {
        std::uint64_t value = 0;
        if (!read_unsigned(in, value, std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::same_as<T, float>) {
        return read_f32(in, out);
    } else if constexpr (std::same_as<T, double>) {
        return read_f64(in, out);
    } else if constexpr (std::same_as<T, std::string>) {
        return read_string(in, out);
    } else if constexpr (std::same_as<T, Uuid>) {
        return read_uuid(in, out);
    } else if constexpr (std::same_as<T, nlohmann::json>) {
        return read_any(in, out);
    } else if constexpr (TextEnum<T>) {
        std::size_t index = 0;
        if (!read_text_choice(in, EnumTexts<T>::texts, index)) return false;
        out = static_cast<T>(index);
        return true;
    } else if constexpr (is_optional<T>) {
        if (in.peek().kind == TokenKind::null) {
            in.next();
            out.reset();
            return true;
        }
        return read_value(in, out.emplace());
    } else if constexpr (is_vector<T>) {
        if (in.peek().kind != TokenKind::begin_array) return fail_type(in);
        in.next();
        out.clear();
        while (in.peek().kind != TokenKind::end_array) {
            if (!read_value(in, out.emplace_back())) return false;
        }
        in.next();
        return true;
    } else if constexpr (Described<T>) {
        return read_record(in, out);
    } else {
        static_assert(unsupported<T>, "no JSON reading for this type");
    }
}

template <class T>
void write_value(std::string& out, const T& value) {
    if constexpr (std::same_as<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::integral<T>) {
        out += std::to_string(value);
    } else if constexpr (std::same_as<T, float>) {
        append_f32(out, value);
    } else if constexpr (std::same_as<T, double>) {
        append_f64(out, value);
    } else if constexpr (std::same_as<T, std::string>) {
        append_string(out, value);
    } else if constexpr (std::same_as<T, Uuid>) {
        append_uuid(out, value);
    } else if constexpr (std::same_as<T, nlohmann::json>) {
        append_any(out, value);
    } else if constexpr (TextEnum<T>) {
        append_string(out, EnumTexts<T>::texts[static_cast<std::size_t>(value)]);
    } else if constexpr (is_optional<T>) {
        if (value) {
            write_value(out, *value);
        } else {
            out += "null";
        }
    } else if constexpr (is_vector<T>) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            write_value(out, value[i]);
        }
        out += ']';
    } else if constexpr (Described<T>) {
        out += '{';
        std::size_t written = 0;
        const auto write_member = [&](std::string_view key, const auto& member) {
            if (written++ > 0) out += ',';
            append_string(out, key);
            out += ':';
            write_value(out, member);
        };
        std::apply(
            [&](const auto&... field) { (write_member(field.key, value.*field.member), ...); },
            Fields<T>::list);
        out += '}';
    } else {
        static_assert(unsupported<T>, "no JSON writing for this type");
    }
}

}  // namespace detail

// Reads one value of type T (usually a record, or a vector of records) from a whole JSON text.
template <class T>
std::expected<T, ReadError> read(std::string_view text) noexcept {
    auto tokens = tokenize(text);
    if (!tokens) return std::unexpected(std::move(tokens.error()));
    Reader in(*tokens);
    T value{};
    if (!detail::read_value(in, value)) return std::unexpected(in.error());
    return value;
}

// A JSON array of records; one bad element fails the whole array.
template <class T>
std::expected<std::vector<T>, ReadError> read_array(std::string_view text) noexcept {
    return read<std::vector<T>>(text);
}

template <class T>
std::string write(const T& value) noexcept {
    std::string out;
    detail::write_value(out, value);
    return out;
}

}  // namespace zumi::json
