#pragma once
// Where the browser engine keeps an application's data (local storage, caches) across runs.

#include <string>
#include <string_view>

namespace zumi {

struct EngineFolders {
    std::string data;   // the user's data folder joined with the identifier and "webview"
    std::string cache;  // the user's cache folder joined with the identifier and "webview"
};

EngineFolders engine_folders(std::string_view identifier);

}  // namespace zumi
