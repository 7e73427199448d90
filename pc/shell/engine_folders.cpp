/*
 * Builds the engine's data and cache folders as <user data dir>/<identifier>/webview and <user
 * cache dir>/<identifier>/webview, without creating anything on disk.
 */
#include "shell/engine_folders.hpp"

#include <glib.h>

namespace zumi {

namespace {

std::string folder_under(const char* base, std::string_view identifier) {
    const std::string id(identifier);
    char* path = g_build_filename(base, id.c_str(), "webview", nullptr);
    std::string out(path);
    g_free(path);
    return out;
}

}  // namespace

EngineFolders engine_folders(std::string_view identifier) {
    return {folder_under(g_get_user_data_dir(), identifier),
            folder_under(g_get_user_cache_dir(), identifier)};
}

}  // namespace zumi
