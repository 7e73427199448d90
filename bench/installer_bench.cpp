// Installer benchmark: decoding the client payload to disk against `xz -d` on the same stream,
// and the peak memory of a whole installation (measured in a fresh process that maps the
// payload read-only, as the installer carries it, and installs into a temporary profile).
//
//   installer_bench [work folder (default $TMPDIR or /tmp)] [program MiB (default 64)]
//
// The payload is packed with the installer's dictionary (64 MiB) at preset 1, so that packing
// stays short; decoding speed depends on the data, not on the encoder's effort.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/files/fd_io.hpp"
#include "common/files/unique_fd.hpp"
#include "installer/src/payload_decoder.hpp"
#include "installer/src/run_install.hpp"
#include "tools/payload_pack.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each decoder runs this many times and the fastest time of each is kept.
constexpr int kRuns = 3;

// Machine-code-like bytes: runs of repeated patterns with noise, packing about 2:1.
std::string synthetic_program(std::size_t bytes) {
    std::string out;
    out.reserve(bytes);
    // Same xorshift generator as elsewhere; a fixed seed gives the same program, and so the same
    // payload, on every run.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    while (out.size() < bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // One step in four appends the 8 raw state bytes as noise; the others append the first 4
        // to 13 bytes of kCode, whose 14 bytes always cover that prefix.
        if ((state & 3) == 0) {
            out.append(reinterpret_cast<const char*>(&state), sizeof state);
        } else {
            static constexpr char kCode[] = "\x48\x89\xe5\x48\x83\xec\x20\x89\x7d\xfc\xe8\x00\x00\x00";
            out.append(kCode, 4 + (state >> 8) % 10);
        }
    }
    // The last append can overshoot, so the output is trimmed to exactly bytes.
    out.resize(bytes);
    return out;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double decode_to_file(std::string_view stream, const fs::path& out) {
    // The time includes opening, writing and closing the output file, matching the shell
    // redirection that xz_to_file times.
    const auto start = Clock::now();
    zumi::UniqueFd file(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755));
    zumi::installer::PayloadDecoder decoder(stream);
    for (;;) {
        auto chunk = decoder.next_chunk();
        if (!chunk) {
            std::fprintf(stderr, "decode failed: %s\n", chunk.error().c_str());
            std::exit(1);
        }
        // A failed chunk ends the program; an empty chunk marks the end of the stream.
        if (chunk->empty()) break;
        if (!zumi::write_all(file.get(), {reinterpret_cast<const char*>(chunk->data()), chunk->size()})) {
            std::exit(1);
        }
    }
    file.close();
    return seconds_since(start);
}

double xz_to_file(const fs::path& payload, const fs::path& out) {
    // One thread and output to stdout redirected to a file, so xz does the same single-stream work
    // as the decoder.
    const std::string command = "xz -d -T1 -c -- '" + payload.string() + "' > '" + out.string() + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::exit(1);
    return seconds_since(start);
}

// The child: maps the payload and installs into a temporary profile; prints its peak memory.
int install_and_report(const fs::path& payload_file, std::uint64_t size, const fs::path& home) {
    zumi::UniqueFd fd(::open(payload_file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    ::fstat(fd.get(), &st);
    // A private read-only mapping of the whole file, so payload bytes count toward resident memory
    // only as pages are read.
    void* mapped = ::mmap(nullptr, st.st_size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED) return 1;
    zumi::installer::Engine engine;
    // Only HOME resolves, to the temporary home; every other variable reads as unset.
    engine.folders = zumi::platform::InstallerFolders(
        [home](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "HOME") return home.string();
            return std::nullopt;
        });
    // The mapped payload bytes, together with the program size that main passed through the
    // command line.
    engine.payload = {{static_cast<const char*>(mapped), static_cast<std::size_t>(st.st_size)}, size};
    auto result = zumi::installer::run_install(engine, [](std::string_view, double) {}, false);
    if (!result) {
        std::fprintf(stderr, "install failed: %s\n", result.error().c_str());
        return 1;
    }
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // The peak is printed on stdout, where peak_install_kib reads it.
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

long peak_install_kib(const char* self, const fs::path& payload, std::uint64_t size,
                      const fs::path& home) {
    // Runs this same executable with four arguments after its path, which main recognises as the
    // child case.
    const std::string command = std::string("'") + self + "' --install '" + payload.string() +
                                "' " + std::to_string(size) + " '" + home.string() + "'";
    FILE* child = ::popen(command.c_str(), "r");
    long kib = -1;
    // Reads the first number the child prints; -1 means popen failed or no number came back.
    if (!child || std::fscanf(child, "%ld", &kib) != 1) kib = -1;
    if (child) ::pclose(child);
    return kib;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[1]) == "--install") {
        return install_and_report(argv[2], std::stoull(argv[3]), argv[4]);
    }
    const char* tmp = std::getenv("TMPDIR");
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::path(tmp && *tmp ? tmp : "/tmp");
    const std::size_t mib = argc > 2 ? std::stoul(argv[2]) : 64;
    // The process id in the folder name keeps runs started at the same time apart.
    const fs::path work = base / ("zumi-installer-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);

    const std::string program = synthetic_program(mib << 20);
    auto stream = zumi::tools::xz_compress(program, {.preset = 1});
    if (!stream) return 1;
    const fs::path payload = work / "payload.xz";
    // The file feeds xz and the child install; our decoder reads the in-memory stream.
    std::ofstream(payload, std::ios::binary) << *stream;
    std::printf("program %zu MiB, payload %.1f MiB\n", mib, stream->size() / 1048576.0);

    // Each run decodes with both tools one after the other, and the best time of each is kept.
    double ours = 1e9, xz = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        ours = std::min(ours, decode_to_file(*stream, work / "ours.bin"));
        xz = std::min(xz, xz_to_file(payload, work / "xz.bin"));
    }
    // Rates use the decoded size in decimal MB; the ratio is xz time over ours, e.g. xz 1.00 s and
    // ours 1.05 s give 0.95.
    const double mb = program.size() / 1e6;
    std::printf("decode to disk: ours %.1f MB/s, xz -d %.1f MB/s, ratio %.2f (goal >= 0.95)\n",
                mb / ours, mb / xz, xz / ours);

    // kib is -1 when the child fails, so the line then shows a negative value.
    const long kib = peak_install_kib(argv[0], payload, program.size(), work / "home");
    std::printf("whole installation: peak memory %.1f MiB (the program is %zu MiB)\n",
                kib / 1024.0, mib);
    fs::remove_all(work);
    return 0;
}
