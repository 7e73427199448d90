/*
 * Finds the limit file in the client's roaming folder and loads the saved limit into a new bucket.
 */
#include "client/src/downloads/download_rate.hpp"

#include "client/config/app_identity.hpp"
#include "common/files/settings_readers.hpp"
#include "common/files/text_file.hpp"

namespace zumi {

// Nothing when the roaming folder cannot be resolved.
std::optional<std::filesystem::path> settings_file_path(std::string_view file_name,
                                                        const Environment& env) {
    auto folder = roaming_data_dir(kApplicationIdentifier, env);
    if (!folder) return std::nullopt;
    return *folder / file_name;
}

DownloadRate load_download_rate(const Environment& env) {
    DownloadRate rate{.settings_path = settings_file_path(kDownloadLimitFileName, env)};
    if (rate.settings_path) {
        if (auto text = read_utf8_file(*rate.settings_path, kDownloadLimitFileMaxBytes)) {
            // No other copy of this bucket exists yet, so it is written without taking its lock.
            rate.bucket->value.rate_bps = read_download_limit(*text);
        }
    }
    return rate;
}

}  // namespace zumi
