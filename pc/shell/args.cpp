/*
 * Reads a command's arguments by key out of its JSON object and converts them to C++ types. A Kind
 * trait pairs each type's reader with the type name quoted in rejections. arg rejects a missing or
 * null key and a value of the wrong kind; optional_arg accepts a missing or null key as an empty
 * optional but still rejects a present value of the wrong kind. The templates are defined here and
 * explicitly instantiated at the end, so only those types can be used from other sources.
 */
#include "shell/args.hpp"

#include <limits>

#include "shell/rejection.hpp"

namespace zumi {

namespace {

// Only declared: a type without a specialisation below does not compile.
template <class T>
struct Kind;

template <>
struct Kind<bool> {
    static constexpr std::string_view name = "a boolean";
    // Only JSON true and false pass; 0, 1 and "true" are rejected.
    static std::optional<bool> read(const Json& v) {
        return v.is_boolean() ? std::optional(v.get<bool>()) : std::nullopt;
    }
};

template <>
struct Kind<std::string> {
    static constexpr std::string_view name = "a string";
    // array_name is read only by the vector specialisation; bool has none, so a vector of bools
    // cannot be instantiated.
    static constexpr std::string_view array_name = "an array of strings";
    static std::optional<std::string> read(const Json& v) {
        return v.is_string() ? std::optional(v.get<std::string>()) : std::nullopt;
    }
};

template <>
struct Kind<std::uint64_t> {
    static constexpr std::string_view name = "an unsigned 64-bit integer";
    static constexpr std::string_view array_name = "an array of unsigned 64-bit integers";
    // Negative integers are not unsigned and are rejected: -1 fails, 5 passes.
    static std::optional<std::uint64_t> read(const Json& v) {
        // Fractions, exponents and numbers beyond 64 bits are parsed as floats: never integers.
        return v.is_number_unsigned() ? std::optional(v.get<std::uint64_t>()) : std::nullopt;
    }
};

template <>
struct Kind<std::int64_t> {
    static constexpr std::string_view name = "a signed 64-bit integer";
    static constexpr std::string_view array_name = "an array of signed 64-bit integers";
    static std::optional<std::int64_t> read(const Json& v) {
        // The JSON library stores parsed non-negative integers as unsigned, so they come through
        // this branch. 9223372036854775807 passes, while 9223372036854775808 exceeds the int64
        // maximum and is rejected; negative values fall to the signed check below.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(u);
        }
        return v.is_number_integer() ? std::optional(v.get<std::int64_t>()) : std::nullopt;
    }
};

template <class E>
struct Kind<std::vector<E>> {
    static constexpr std::string_view name = Kind<E>::array_name;
    // All or nothing: ["a", 1] read as strings fails as a whole, naming the array type, while []
    // gives an empty vector.
    static std::optional<std::vector<E>> read(const Json& v) {
        if (!v.is_array()) return std::nullopt;
        std::vector<E> out;
        out.reserve(v.size());
        for (const Json& item : v) {
            auto e = Kind<E>::read(item);
            if (!e) return std::nullopt;
            out.push_back(std::move(*e));
        }
        return out;
    }
};

template <>
struct Kind<Json> {
    static constexpr std::string_view name = "a JSON value";
    // Accepts anything, but find_key has already turned a null into a missing key, so a required
    // Json argument is never null.
    static std::optional<Json> read(const Json& v) { return v; }
};

// The value under `key`, or null when the key is missing or the arguments are not an object.
const Json* find_key(const Invocation& call, std::string_view key) {
    const Json& args = call.args();
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    // A key holding null counts as missing, which is what makes null and absence equivalent for
    // both arg and optional_arg.
    return it == args.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

template <class T>
Arg<T> arg(const Invocation& call, std::string_view key) {
    const Json* value = find_key(call, key);
    // A missing key and a wrong kind give different rejections; the second quotes the expected
    // kind, such as "a boolean".
    if (!value) return std::unexpected(rejection::missing_key(call.command(), key));
    auto read = Kind<T>::read(*value);
    if (!read) {
        return std::unexpected(rejection::invalid_argument(call.command(), key, Kind<T>::name));
    }
    return std::move(*read);
}

template <class T>
Arg<std::optional<T>> optional_arg(const Invocation& call, std::string_view key) {
    // Absence is success with an empty optional; a present value is read again through arg, and
    // its error is passed on unchanged.
    if (!find_key(call, key)) return std::optional<T>();
    auto value = arg<T>(call, key);
    if (!value) return std::unexpected(std::move(value.error()));
    return std::optional<T>(std::move(*value));
}

// Explicit instantiations for each supported type, paired for the required and optional readers.
#define ZUMI_ARG_TYPE(T)                                         \
    template Arg<T> arg<T>(const Invocation&, std::string_view); \
    template Arg<std::optional<T>> optional_arg<T>(const Invocation&, std::string_view);

ZUMI_ARG_TYPE(bool)
ZUMI_ARG_TYPE(std::string)
ZUMI_ARG_TYPE(std::uint64_t)
ZUMI_ARG_TYPE(std::int64_t)
ZUMI_ARG_TYPE(std::vector<std::string>)
ZUMI_ARG_TYPE(std::vector<std::uint64_t>)
ZUMI_ARG_TYPE(std::vector<std::int64_t>)
ZUMI_ARG_TYPE(Json)

#undef ZUMI_ARG_TYPE

}  // namespace zumi
