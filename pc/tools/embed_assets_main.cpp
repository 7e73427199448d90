// zumi_asset_embedder <output-folder> <generated.cpp> <function-name>
// Writes the generated table only when its text changed, so that builds stay incremental.

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/asset_pack.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <dist-folder> <output.cpp> <function-name>\n", argv[0]);
        return 2;
    }
    auto files = zumi::tools::pack_folder(argv[1]);
    if (!files) {
        std::fprintf(stderr, "zumi_asset_embedder: %s\n", files.error().c_str());
        return 1;
    }
    const std::string source = zumi::tools::generated_source(*files, argv[3]);
    std::ifstream old(argv[2], std::ios::binary);
    const std::string previous((std::istreambuf_iterator<char>(old)),
                               std::istreambuf_iterator<char>());
    if (previous == source) return 0;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::fprintf(stderr, "zumi_asset_embedder: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
