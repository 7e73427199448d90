// zumi_asset_embedder <output-folder> <generated.cpp> <function-name>

#include <cstdio>

#include "tools/asset_pack.hpp"
#include "tools/generated_file.hpp"

// Exits with 2 for wrong arguments and 1 when packing or writing fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <dist-folder> <output.cpp> <function-name>\n", argv[0]);
        return 2;
    }
    // argv[1] is the folder to pack, argv[2] the output source and argv[3] the function name.
    auto files = zumi::tools::pack_folder(argv[1]);
    if (!files) {
        std::fprintf(stderr, "zumi_asset_embedder: %s\n", files.error().c_str());
        return 1;
    }
    auto written =
        zumi::tools::write_generated_file(argv[2], zumi::tools::generated_source(*files, argv[3]));
    if (!written) {
        std::fprintf(stderr, "zumi_asset_embedder: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
