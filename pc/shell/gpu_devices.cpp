#include "shell/gpu_devices.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace zumi {

namespace {

// Whether `folder` holds an entry named as `matches` says that the user may open for reading and
// writing. Checked, not opened: opening a driver's node may wake its driver.
template <typename Match>
bool holds_openable(const std::string& folder, Match matches) {
    DIR* entries = opendir(folder.c_str());
    if (!entries) return false;
    bool found = false;
    while (const dirent* entry = readdir(entries)) {
        if (matches(std::string_view(entry->d_name)) &&
            access((folder + "/" + entry->d_name).c_str(), R_OK | W_OK) == 0) {
            found = true;
            break;
        }
    }
    closedir(entries);
    return found;
}

}  // namespace

std::string device_folder() {
    const char* named = std::getenv("ZUMI_DEVICE_FOLDER");
    return named ? named : "/dev";
}

bool can_open_gpu_device(const std::string& devices) {
    return holds_openable(devices + "/dri",
                          [](std::string_view name) {
                              return name.starts_with("renderD") || name.starts_with("card");
                          }) ||
           holds_openable(devices, [](std::string_view name) {
               return name.starts_with("nvidia") || name == "dxg";
           });
}

}  // namespace zumi
