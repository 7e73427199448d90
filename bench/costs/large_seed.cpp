/*
 * Reads the demo seed and appends copies of its games until the list holds `games` entries,
 * cycling through the originals. With 3 originals and games = 5, copies 3 and 4 come from
 * originals 0 and 1. Nothing is added when `games` does not exceed the original count.
 */
#include "costs/large_seed.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace zumi::bench {

void write_large_seed(const std::filesystem::path& demo_seed, int games, const std::filesystem::path& out) {
    std::ifstream in(demo_seed);
    nlohmann::json seed = nlohmann::json::parse(in);
    auto& list = seed["games"];
    const auto originals = list;
    for (int n = static_cast<int>(originals.size()); n < games; ++n) {
        nlohmann::json copy = originals[n % originals.size()];
        char id[40];
        // The last group of the id is n in 12 hex digits, so n = 26 ends in 00000000001a.
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012x", n);
        copy["id"] = id;
        copy["slug"] = copy["slug"].get<std::string>() + "-" + std::to_string(n);
        copy["title"] = copy["title"].get<std::string>() + " " + std::to_string(n);
        copy.erase("download");
        copy["featured_rank"] = nullptr;
        list.push_back(std::move(copy));
    }
    std::ofstream(out) << seed.dump();
}

}  // namespace zumi::bench
