#pragma once
// A fake-store seed with a large catalogue: the demonstration seed's players and games, and as
// many more games, copied from the demonstration ones under new ids, slugs and titles, as make
// `games` in all. The copies have no archive and no place on the home view's carousel.

#include <filesystem>

namespace zumi::bench {

void write_large_seed(const std::filesystem::path& demo_seed, int games, const std::filesystem::path& out);

}  // namespace zumi::bench
