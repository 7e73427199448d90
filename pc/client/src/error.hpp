#pragma once
// Every failure of a client command: one short snake_case text, passed to the page as is. The
// client's own failures are the codes of `Error`; a refusal in which the store's server named
// its own code keeps that code.

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace zumi {

enum class Error {
    api_unreachable,  // no usable answer came from the store's API
    api_error,        // an answer came but was not usable
    unauthorized,     // nobody is signed in, or the server refused the session
    network_error,    // a download's connection failed or ended early
    server_error,     // a download server answered outside 2xx
    disk_error,
    internal_error,
    corrupted,  // an archive that does not read as one
    invalid_slug,
    not_installed,
    launch_failed,
    game_running,
    game_folder_conflict,
    folder_settings_error,
    folder_unwritable,
    folder_inside_game,
    tray_unavailable,
    tray_save,
    download_limit_invalid,
    download_limit_save,
    google_unavailable,
    google_cancelled,
    google_refused,
};

inline constexpr std::array<std::string_view, 23> kErrorTexts{
    "api_unreachable",        "api_error",
    "unauthorized",           "network_error",
    "server_error",           "disk_error",
    "internal_error",         "corrupted",
    "invalid_slug",           "not_installed",
    "launch_failed",          "game_running",
    "game_folder_conflict",   "folder_settings_error",
    "folder_unwritable",      "folder_inside_game",
    "tray_unavailable",       "tray_save",
    "download_limit_invalid", "download_limit_save",
    "google_unavailable",     "google_cancelled",
    "google_refused",
};

static_assert(kErrorTexts.size() == static_cast<std::size_t>(Error::google_refused) + 1);

constexpr std::string_view error_text(Error error) {
    return kErrorTexts[static_cast<std::size_t>(error)];
}

class ErrorCode {
  public:
    ErrorCode(Error error) : value_(error) {}  // a client code is an error code
    // The code the store's server named in its error answer.
    static ErrorCode from_server(std::string code) { return ErrorCode(std::move(code)); }

    std::string_view text() const {
        if (const Error* error = std::get_if<Error>(&value_)) return error_text(*error);
        return std::get<std::string>(value_);
    }

    // Codes are equal when their texts are.
    friend bool operator==(const ErrorCode& a, const ErrorCode& b) { return a.text() == b.text(); }
    friend bool operator==(const ErrorCode& a, Error b) { return a.text() == error_text(b); }
    friend bool operator==(const ErrorCode& a, std::string_view text) { return a.text() == text; }
    friend std::ostream& operator<<(std::ostream& out, const ErrorCode& code) {
        return out << code.text();
    }

  private:
    explicit ErrorCode(std::string server_code) : value_(std::move(server_code)) {}
    std::variant<Error, std::string> value_;
};

}  // namespace zumi
