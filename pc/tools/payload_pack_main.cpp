// zumi_payload_packer <program> <generated.cpp> <preset>
// Packs the (already stripped) client program into the installer's payload source.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/generated_file.hpp"
#include "tools/payload_pack.hpp"

// Exits with 2 on usage errors and with 1 when reading, compressing or writing fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <program> <output.cpp> <preset>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // Treats a file that won't open, a read error and an empty program all as unreadable.
    if (!in.is_open() || in.bad() || program.empty()) {
        std::fprintf(stderr, "zumi_payload_packer: cannot read %s\n", argv[1]);
        return 1;
    }
    zumi::tools::XzOptions options;
    // std::stoul throws on text with no leading digits. A value out of range, such as 10, reaches
    // xz_compress, which refuses unknown presets, as its test checks.
    options.preset = static_cast<std::uint32_t>(std::stoul(argv[3]));
    auto stream = zumi::tools::xz_compress(program, options);
    if (!stream) {
        std::fprintf(stderr, "zumi_payload_packer: %s\n", stream.error().c_str());
        return 1;
    }
    auto written = zumi::tools::write_generated_file(
        argv[2], zumi::tools::payload_source(*stream, program.size()));
    if (!written) {
        std::fprintf(stderr, "zumi_payload_packer: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
