#pragma once
// The store's catalogue records as the API sends them and as the page receives them.
//
// Reading is strict about the members it knows (a field given twice, a wrong type, an integer
// with a fraction, an unknown platform fail the record, and one bad record fails the list) and
// skips the members it does not know. Writing always emits every member, in declaration order,
// compactly; the id as 36 lower-case hyphenated characters, a none as null. Dates are opaque
// texts, passed through unchanged.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json/strict.hpp"

namespace zumi {

enum class Platform { windows, android };

struct GameDownload {
    std::string url;
    std::int64_t size = 0;
    std::string sha256;
    std::int64_t installed_size = 0;
    std::string launch;  // relative to the game's folder
    std::vector<std::string> mirrors;
};

struct SystemSpec {
    std::string os;
    std::string cpu;
    std::string ram;
    std::string gpu;
    std::string storage;
};

struct Requirements {
    SystemSpec minimum;
    SystemSpec recommended;
};

struct AndroidInfo {
    std::string version;
    std::string ram;
    std::int64_t size_mb = 0;
};

struct GameSummary {
    json::Uuid id;
    std::string slug;
    std::string title;
    std::string short_description;
    std::int64_t price_mga = 0;
    std::optional<std::string> cover_url;
    std::vector<Platform> platforms;
    std::string studio;
    std::string description;
    std::vector<std::string> genres;
    std::optional<std::string> icon_url;
    std::vector<std::string> screenshots;
    std::string version;
    std::optional<GameDownload> download;
    std::string studio_slug;
    std::vector<std::string> tags;
    std::optional<std::int64_t> old_price_mga;
    bool made_in_mg = false;
    float rating = 0.0f;
    std::int32_t rating_count = 0;
    std::vector<std::string> features;
    std::vector<std::string> languages;
    std::string age_rating;
    std::optional<std::string> release_date;
    std::string updated;
    std::int64_t size = 0;  // bytes
    std::optional<Requirements> requirements;
    std::optional<AndroidInfo> android;
    std::int32_t popularity = 0;
    std::optional<std::int32_t> featured_rank;
    bool demo = false;
    std::optional<std::string> sale_ends_at;
};

// A whole answer body: exactly one JSON array of games (blanks around it only).
[[nodiscard]] inline std::expected<std::vector<GameSummary>, json::ReadError> read_game_list(
    std::string_view body) {
    return json::read_array<GameSummary>(body);
}

// The list as the page receives it: "[", the records separated by ",", "]".
inline std::string write_game_list(const std::vector<GameSummary>& games) {
    return json::write(games);
}

}  // namespace zumi

template <>
struct zumi::json::EnumTexts<zumi::Platform> {
    static constexpr std::array<std::string_view, 2> texts{"windows", "android"};
};

template <>
struct zumi::json::Fields<zumi::GameDownload> {
    using T = GameDownload;
    static constexpr std::tuple list{
        required("url", &T::url),       required("size", &T::size),
        required("sha256", &T::sha256), required("installed_size", &T::installed_size),
        required("launch", &T::launch), optional("mirrors", &T::mirrors),
    };
};

template <>
struct zumi::json::Fields<zumi::SystemSpec> {
    using T = SystemSpec;
    static constexpr std::tuple list{
        required("os", &T::os),   required("cpu", &T::cpu),         required("ram", &T::ram),
        required("gpu", &T::gpu), required("storage", &T::storage),
    };
};

template <>
struct zumi::json::Fields<zumi::Requirements> {
    using T = Requirements;
    static constexpr std::tuple list{
        required("minimum", &T::minimum),
        required("recommended", &T::recommended),
    };
};

template <>
struct zumi::json::Fields<zumi::AndroidInfo> {
    using T = AndroidInfo;
    static constexpr std::tuple list{
        required("version", &T::version),
        required("ram", &T::ram),
        required("size_mb", &T::size_mb),
    };
};

template <>
struct zumi::json::Fields<zumi::GameSummary> {
    using T = GameSummary;
    static constexpr std::tuple list{
        required("id", &T::id),
        required("slug", &T::slug),
        required("title", &T::title),
        required("short_description", &T::short_description),
        required("price_mga", &T::price_mga),
        optional("cover_url", &T::cover_url),
        required("platforms", &T::platforms),
        optional("studio", &T::studio),
        optional("description", &T::description),
        optional("genres", &T::genres),
        optional("icon_url", &T::icon_url),
        optional("screenshots", &T::screenshots),
        optional("version", &T::version),
        optional("download", &T::download),
        optional("studio_slug", &T::studio_slug),
        optional("tags", &T::tags),
        optional("old_price_mga", &T::old_price_mga),
        optional("made_in_mg", &T::made_in_mg),
        optional("rating", &T::rating),
        optional("rating_count", &T::rating_count),
        optional("features", &T::features),
        optional("languages", &T::languages),
        optional("age_rating", &T::age_rating),
        optional("release_date", &T::release_date),
        optional("updated", &T::updated),
        optional("size", &T::size),
        optional("requirements", &T::requirements),
        optional("android", &T::android),
        optional("popularity", &T::popularity),
        optional("featured_rank", &T::featured_rank),
        optional("demo", &T::demo),
        optional("sale_ends_at", &T::sale_ends_at),
    };
};
