/*
 * Finds the session file in the client's local data folder and reads its token. Each failure along
 * the way gives an empty answer: no resolvable folder, no readable UTF-8 text, or text that is not
 * a valid session object.
 */
#include "client/src/session_file.hpp"

#include "client/src/app_identity.hpp"
#include "common/files/text_file.hpp"

namespace zumi {

std::optional<std::filesystem::path> session_path(const Environment& env) {
    auto folder = local_data_dir(kApplicationIdentifier, env);
    if (!folder) return std::nullopt;
    return *folder / kSessionFileName;
}

std::optional<std::string> load_session_token(const Environment& env) {
    auto path = session_path(env);
    if (!path) return std::nullopt;
    auto text = read_utf8_file(*path);
    if (!text) return std::nullopt;
    auto session = json::read<Session>(*text);
    if (!session) return std::nullopt;
    return std::move(session->token);
}

}  // namespace zumi
