#pragma once
// The signed-in user as the store's API sends it and as the page receives it, and the answer of
// the sign-in and registration endpoints.
//
// Reading is strict about the known members (given twice, wrong type, null where not optional,
// an integer with a fraction fail the record) and skips the others. The page gets every member,
// in declaration order, compactly; the id as 36 lower-case hyphenated characters, a missing
// photo address as null.

#include <cstdint>
#include <optional>
#include <string>

#include "common/json/strict.hpp"

namespace zumi {

struct User {
    json::Uuid id;
    std::string email;
    std::string display_name;
    std::int64_t balance_mga = 0;  // ariary
    std::string created_at;        // as the server writes it; not interpreted
    bool email_verified = false;
    std::string username;
    std::string avatar;  // the name of a colour
    std::string region;
    std::string language;
    std::string bio;
    bool has_password = false;
    bool has_google = false;
    std::string role;
    std::optional<std::string> avatar_url;
};

struct AuthResponse {
    std::string token;  // the new session's bearer token: a secret, never shown or logged
    User user;
};

// Read with `json::read<User>` / `json::read<AuthResponse>` (the tables below).

// The User as the page receives it.
inline std::string serialize_user_response(const User& user) {
    return json::write(user);
}

}  // namespace zumi

template <>
struct zumi::json::Fields<zumi::User> {
    using U = zumi::User;
    static constexpr std::tuple list{
        required("id", &U::id),
        required("email", &U::email),
        required("display_name", &U::display_name),
        required("balance_mga", &U::balance_mga),
        required("created_at", &U::created_at),
        optional("email_verified", &U::email_verified),
        optional("username", &U::username),
        optional("avatar", &U::avatar),
        optional("region", &U::region),
        optional("language", &U::language),
        optional("bio", &U::bio),
        optional("has_password", &U::has_password),
        optional("has_google", &U::has_google),
        optional("role", &U::role),
        optional("avatar_url", &U::avatar_url),
    };
};

template <>
struct zumi::json::Fields<zumi::AuthResponse> {
    static constexpr std::tuple list{
        required("token", &zumi::AuthResponse::token),
        required("user", &zumi::AuthResponse::user),
    };
};
