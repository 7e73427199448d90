#include "client/src/downloads/game_commands.hpp"

#include <unistd.h>

#include <set>

#include "client/src/downloads/download_part_file.hpp"
#include "client/src/downloads/folders.hpp"
#include "client/src/downloads/game_progress.hpp"
#include "client/src/archive/install_step.hpp"
#include "client/src/downloads/slug.hpp"
#include "common/json/writer.hpp"
#include "platform/running_programs.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;

// A SHA-256 as 64 hexadecimal characters, either case (the job compares it in lower case).
bool is_sha256_text(std::string_view text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

}  // namespace

std::optional<fs::path> find_partial_download_folder(const FolderList& folders,
                                                     std::string_view slug) {
    for (const std::string& folder : folders) {
        const auto length = probe_part_file(part_file_path(folder, slug));
        if (length && *length) return folder;
    }
    return std::nullopt;
}

std::expected<std::string, ErrorCode> installed_games(const Environment& env) {
    const auto folders = install_folders(env);
    if (!folders) return std::unexpected(folders.error());
    std::vector<std::pair<std::string, std::string>> games;
    std::set<std::string, std::less<>> taken;
    for (const std::string& folder : *folders) {
        std::error_code ec;
        fs::directory_iterator entries(folder, ec);
        if (ec) continue;
        for (; entries != fs::directory_iterator(); entries.increment(ec)) {
            if (ec) break;
            const std::string name = entries->path().filename().string();
            if (!is_valid_slug(name) || taken.contains(name)) continue;
            const auto manifest = read_manifest(entries->path());
            if (!manifest) continue;
            taken.insert(name);
            games.emplace_back(name, manifest->version);
        }
    }
    std::string out = "[";
    for (const auto& [slug, version] : games) {
        if (out.size() > 1) out += ',';
        out += "{\"slug\":";
        json::append_string(out, slug);
        out += ",\"version\":";
        json::append_string(out, version);
        out += '}';
    }
    return out + "]";
}

std::expected<void, ErrorCode> install_game(const DownloadContext& context, std::string_view slug,
                                              std::vector<std::string> urls, std::uint64_t size,
                                              std::string sha256, std::string launch,
                                              std::string version, const Environment& env) {
    if (auto valid = validate_slug(slug); !valid) return valid;
    auto control = std::make_shared<JobControl>();
    fs::path folder;
    // Only a new job takes the arguments: a job that runs goes on whatever they say.
    const auto start = context.jobs.start(slug, control, [&]() -> std::expected<void, ErrorCode> {
        // The install step would refuse the archive for it once downloaded: refuse it before.
        if (!is_sha256_text(sha256)) return std::unexpected(Error::corrupted);
        // A marker its reader refuses would leave a game that is never listed and a folder that
        // blocks every later install: the step could not write it readably, so refuse it now.
        if (!fits_marker_file({.version = version, .launch = launch})) {
            return std::unexpected(Error::disk_error);
        }
        const auto folders = install_folders(env);
        if (!folders) return std::unexpected(folders.error());
        if (auto installed = find_installed_folder(*folders, slug)) {
            folder = std::move(installed->installation_folder);
        } else if (auto partial = find_partial_download_folder(*folders, slug)) {
            folder = std::move(*partial);
        } else {
            folder = folders->front();
        }
        return check_install_folder(folder / slug);
    });
    if (!start) return std::unexpected(start.error());
    if (*start == Jobs::Start::resumed) return {};  // the job that runs goes on

    DownloadOrder order{.folder = std::move(folder),
                        .slug = std::string(slug),
                        .urls = std::move(urls),
                        .size = size,
                        .sha256 = std::move(sha256),
                        .launch = std::move(launch),
                        .version = std::move(version)};
    const bool started =
        context.runtime->spawn([context, control, order = std::move(order)]() mutable {
            download_job(context, std::move(control), std::move(order));
        });
    if (!started) {
        // Only when the runtime is shutting down: leave no entry without a job.
        context.jobs.finish(slug, control);
        return std::unexpected(Error::internal_error);
    }
    return {};
}

void pause_game(Jobs& jobs, std::string_view slug) {
    jobs.set_state(slug, JobState::paused);
}

std::expected<void, ErrorCode> cancel_game(Jobs& jobs, EventSink& events, std::string_view slug,
                                             const Environment& env) {
    if (auto valid = validate_slug(slug); !valid) return valid;
    // Without a job, the partial download is deleted before any job for the slug can start.
    return jobs.set_state(slug, JobState::cancelled, [&]() -> std::expected<void, ErrorCode> {
        const auto folders = install_folders(env);
        if (!folders) return std::unexpected(folders.error());
        if (auto partial = find_partial_download_folder(*folders, slug)) {
            ::unlink(part_file_path(*partial, slug).c_str());
        }
        emit_game_progress(events, slug, ProgressPhase::cancelled, 0, 0, 0.0);
        return {};
    });
}

std::expected<void, ErrorCode> uninstall_game(std::string_view slug, const Environment& env) {
    if (auto valid = validate_slug(slug); !valid) return valid;
    const auto folders = install_folders(env);
    if (!folders) return std::unexpected(folders.error());
    if (auto installed = find_installed_folder(*folders, slug)) {
        if (!platform::remove_tree(installed->installation_folder / slug)) {
            return std::unexpected(Error::game_running);
        }
    }
    if (auto partial = find_partial_download_folder(*folders, slug)) {
        ::unlink(part_file_path(*partial, slug).c_str());
    }
    return {};
}

}  // namespace zumi
