#pragma once
// Gathering a command's arguments in order: the first that cannot be had gives the shell's
// rejection text, naming the command and the key.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "shell/app.hpp"

namespace zumi::command_args {

// A managed state, looked up by type; the key only names it in a rejection.
template <class T>
struct State {
    using type = T*;
    std::string_view key;
    Arg<T*> get(const Invocation& call) const { return state_arg<T>(call, key); }
};

// A required page argument.
template <class T>
struct Page {
    using type = T;
    std::string_view key;
    Arg<T> get(const Invocation& call) const { return arg<T>(call, key); }
};

// An optional page argument: none when the key is missing or holds null.
template <class T>
struct Optional {
    using type = std::optional<T>;
    std::string_view key;
    Arg<std::optional<T>> get(const Invocation& call) const { return optional_arg<T>(call, key); }
};

template <class... Getters>
[[nodiscard]] std::expected<std::tuple<typename Getters::type...>, std::string> gather(
    const Invocation& call, const Getters&... getters) {
    std::optional<std::string> error;
    std::tuple<std::optional<typename Getters::type>...> values;
    auto take = [&](const auto& getter, auto& slot) {
        if (error) return;
        auto value = getter.get(call);
        if (value) {
            slot.emplace(std::move(*value));
        } else {
            error = std::move(value.error());
        }
    };
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (take(getters, std::get<I>(values)), ...);
    }
    (std::index_sequence_for<Getters...>{});
    if (error) return std::unexpected(std::move(*error));
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple<typename Getters::type...>(std::move(*std::get<I>(values))...);
    }
    (std::index_sequence_for<Getters...>{});
}

}  // namespace zumi::command_args
