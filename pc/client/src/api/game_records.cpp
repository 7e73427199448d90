/*
 * Out-of-line bodies of the catalogue list's reading and writing, each a single call into the
 * strict JSON layer.
 */
#include "client/src/api/game_records.hpp"

namespace zumi {

std::expected<std::vector<GameSummary>, json::ReadError> read_game_list(std::string_view body) {
    return json::read_array<GameSummary>(body);
}

std::string write_game_list(const std::vector<GameSummary>& games) {
    return json::write(games);
}

}  // namespace zumi
