/*
 * Test records, each paired with a Fields table that lists its members for the JSON toolkit, plus
 * the text list for the Platform enum. Each entry marks a member as required or optional. The
 * writer tests show two things: a record read without its optional members keeps their defaults,
 * and writing emits every member in table order.
 */
#pragma once
// Records shaped like the ones the programs exchange, for the toolkit's tests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json/strict.hpp"

namespace zumi::json::test {

struct ApiError {
    std::string code;
};

enum class Platform { windows, android };

struct Download {
    std::string url;
    std::int64_t size = 0;
    std::vector<std::string> mirrors;
};

struct Game {
    Uuid id;
    std::string slug;
    std::int64_t price_mga = 0;
    std::optional<std::string> cover_url;
    std::vector<Platform> platforms;
    // Marked optional in the table but held as a plain string, so an absent member leaves it empty
    // and it is written as "" rather than null.
    std::string studio;
    std::optional<Download> download;
    float rating = 0.0f;
    std::int32_t rating_count = 0;
    // Held in std::optional, so when absent it is written as null, unlike the plain members that
    // fall back to their defaults.
    std::optional<std::int32_t> featured_rank;
    bool demo = false;
};

struct Widths {
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    float f32 = 0.0f;
    double f64 = 0.0;
};

struct LiveEvent {
    std::optional<nlohmann::json> notification;
};

}  // namespace zumi::json::test

template <>
struct zumi::json::Fields<zumi::json::test::ApiError> {
    using T = test::ApiError;
    static constexpr std::tuple list{required("code", &T::code)};
};

template <>
struct zumi::json::EnumTexts<zumi::json::test::Platform> {
    // The texts follow the enumerators' order; the writer test shows Platform::android written as
    // "android".
    static constexpr std::array<std::string_view, 2> texts{"windows", "android"};
};

template <>
struct zumi::json::Fields<zumi::json::test::Download> {
    using T = test::Download;
    static constexpr std::tuple list{
        required("url", &T::url),
        required("size", &T::size),
        optional("mirrors", &T::mirrors),
    };
};

template <>
struct zumi::json::Fields<zumi::json::test::Game> {
    using T = test::Game;
    // The table order is the order in which write emits members, whatever order the input text
    // used.
    static constexpr std::tuple list{
        required("id", &T::id),
        required("slug", &T::slug),
        required("price_mga", &T::price_mga),
        optional("cover_url", &T::cover_url),
        required("platforms", &T::platforms),
        optional("studio", &T::studio),
        optional("download", &T::download),
        optional("rating", &T::rating),
        optional("rating_count", &T::rating_count),
        optional("featured_rank", &T::featured_rank),
        optional("demo", &T::demo),
    };
};

template <>
struct zumi::json::Fields<zumi::json::test::Widths> {
    using T = test::Widths;
    // Every member is optional, so a text may carry any subset of the widths and the rest stay
    // zero.
    static constexpr std::tuple list{
        optional("u8", &T::u8),   optional("u16", &T::u16), optional("u32", &T::u32),
        optional("u64", &T::u64), optional("i32", &T::i32), optional("i64", &T::i64),
        optional("f32", &T::f32), optional("f64", &T::f64),
    };
};

template <>
struct zumi::json::Fields<zumi::json::test::LiveEvent> {
    using T = test::LiveEvent;
    // The member holds any JSON value; it is written compact with sorted keys, and as null when
    // empty.
    static constexpr std::tuple list{optional("notification", &T::notification)};
};
