/*
 * Resolves XDG folders through an injectable Environment: a variable counts only when it holds an
 * absolute path, else a path under an absolute HOME is used. desktop_folder also reads
 * user-dirs.dirs from the roaming folder, and private_temp_folder creates and verifies a per-user
 * folder.
 */
#include "common/files/known_folders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/files/text_file.hpp"

namespace zumi {
namespace fs = std::filesystem;

std::optional<std::string> process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // Copied, so the value outlives later changes to the environment.
    return std::string(value);
}

namespace {

std::optional<fs::path> absolute_variable(const Environment& env, const char* name) {
    auto value = env(name);
    // An empty value or one not starting with '/' counts as unset.
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    return fs::path(*value);
}

// $<variable>, else $HOME joined with `under_home`.
std::optional<fs::path> xdg_folder(const Environment& env, const char* variable,
                                   const fs::path& under_home) {
    if (auto folder = absolute_variable(env, variable)) return folder;
    // e.g. HOME=/home/u with XDG_CONFIG_HOME unset gives /home/u/.config.
    if (auto home = absolute_variable(env, "HOME")) return *home / under_home;
    return std::nullopt;
}

// The value of `XDG_<name>_DIR="..."` in a user-dirs.dirs text: "$HOME/..." or an absolute path,
// backslash escaping the next character. The last valid line wins.
std::optional<fs::path> user_dir_entry(std::string_view text, std::string_view key,
                                       const std::optional<fs::path>& home) {
    std::optional<fs::path> found;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        auto skip_blanks = [&line] {
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
                line.remove_prefix(1);
            }
        };
        skip_blanks();
        // Other keys, and lines starting with '#', are skipped here.
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        skip_blanks();
        if (!line.starts_with('=')) continue;
        line.remove_prefix(1);
        skip_blanks();
        if (!line.starts_with('"')) continue;
        line.remove_prefix(1);

        std::optional<fs::path> base;
        // "$HOME" must be followed by '/', the closing quote or the line's end; "$HOMEX/..." is
        // skipped, and so is any $HOME entry when HOME is unresolved.
        if (line.starts_with("$HOME")) {
            line.remove_prefix(5);
            if (!line.empty() && line.front() != '/' && line.front() != '"') continue;
            if (!home) continue;
            base = *home;
        } else if (!line.starts_with('/')) {
            continue;
        }
        std::string value;
        bool closed = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') {
                closed = true;
                break;
            }
            // A backslash takes the next character literally, a quote included; a backslash at the
            // line's end is kept as itself.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            value += line[i];
        }
        // A line without a closing quote is dropped; text after the quote is ignored.
        if (!closed) continue;
        if (base) {
            fs::path joined = *base;
            // e.g. "$HOME/Desktop" leaves value "/Desktop", whose relative part joins to
            // HOME/Desktop; "$HOME" alone gives HOME itself.
            if (auto relative = fs::path(value).relative_path(); !relative.empty()) {
                joined /= relative;
            }
            // Each later valid line overwrites this, so the last one wins.
            found = joined;
        } else {
            found = fs::path(value);
        }
    }
    return found;
}

}  // namespace

std::optional<fs::path> roaming_app_data_folder(const Environment& env) {
    return xdg_folder(env, "XDG_CONFIG_HOME", ".config");
}

std::optional<fs::path> local_app_data_folder(const Environment& env) {
    return xdg_folder(env, "XDG_DATA_HOME", fs::path(".local") / "share");
}

std::optional<fs::path> desktop_folder(const Environment& env) {
    const auto home = absolute_variable(env, "HOME");
    if (auto config = roaming_app_data_folder(env)) {
        // A missing, refused or oversized file, or no matching entry, falls through to ~/Desktop.
        if (auto text = read_file_bytes(*config / "user-dirs.dirs", kUserDirsFileMaxBytes)) {
            if (auto desktop = user_dir_entry(*text, "XDG_DESKTOP_DIR", home)) return desktop;
        }
    }
    if (home) return *home / "Desktop";
    return std::nullopt;
}

std::optional<fs::path> private_temp_folder(const fs::path& base) {
    // e.g. effective uid 1000 under /tmp gives /tmp/zumi-1000.
    const fs::path folder = base / ("zumi-" + std::to_string(::geteuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return std::nullopt;
    // lstat rejects a link; the folder must belong to the effective user and have no group or
    // other bits, and is refused rather than repaired.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        return std::nullopt;
    }
    return folder;
}

std::optional<fs::path> temp_folder(const Environment& env) {
    // TMPDIR is used as it stands, without the privacy check.
    if (auto folder = absolute_variable(env, "TMPDIR")) return folder;
    return private_temp_folder("/tmp");
}

std::optional<fs::path> roaming_data_dir(std::string_view app_id, const Environment& env) {
    auto folder = roaming_app_data_folder(env);
    if (!folder) return std::nullopt;
    return *folder / app_id;
}

std::optional<fs::path> local_data_dir(std::string_view app_id, const Environment& env) {
    auto folder = local_app_data_folder(env);
    if (!folder) return std::nullopt;
    return *folder / app_id;
}

}  // namespace zumi
