// Install-step benchmark: the SHA-256 check of a large archive against `openssl dgst -sha256`,
// and extraction of (a) one large deflated entry and (b) 20,000 small files against Info-ZIP
// `unzip`, with peak memory. Files are read from the page cache in both cases (each archive is
// read once before it is measured); nothing is flushed to the disk.
//
//   install_bench [work folder (default $TMPDIR or /tmp)] [archive MiB (default 1024)]

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/src/archive/archive_extract.hpp"
#include "common/files/file_digest.hpp"
#include "common/files/unique_fd.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Buffer size for both the deflate input and output and for each block of the hashed file; 1 << 20
// is 1 MiB, so a 1024 MiB run writes 1024 blocks.
constexpr std::size_t kChunk = 1 << 20;
constexpr int kSmallFiles = 20000;
constexpr int kRuns = 2;

// Text-like bytes that deflate about 3:1, so inflating does real work.
class Filler {
  public:
    // Each call continues the generator from where the last call stopped, so a shared Filler gives
    // every entry different bytes; it fills the whole of out, cutting the last word short if it
    // does not fit.
    void fill(std::vector<unsigned char>& out) {
        static constexpr const char* kWords[] = {
            "texture ", "niveau ", "joueur ", "sprite ", "audio ",  "shader ", "mesh ", "0x1f ",
            "vertex ",  "score ",  "carte ",  "monde ",  "ariary ", "zumi ",   "data ", "42 "};
        std::size_t at = 0;
        while (at < out.size()) {
            // Xorshift step with shifts 13, 7 and 17; state_ is never zero, so the sequence never
            // gets stuck at zero.
            state_ ^= state_ << 13;
            state_ ^= state_ >> 7;
            state_ ^= state_ << 17;
            // The low four bits choose one of the 16 words.
            const char* word = kWords[state_ & 15];
            for (const char* c = word; *c && at < out.size(); ++c) out[at++] = *c;
            // When bits 8 to 10 of the state are all zero (one step in eight on average), one byte
            // from bits 16 to 23 is added as noise, which keeps the ratio near 3:1 rather than
            // higher.
            if ((state_ >> 8 & 7) == 0 && at < out.size())
                out[at++] = static_cast<unsigned char>(state_ >> 16);
        }
    }

  private:
    std::uint64_t state_ = 0x9e3779b97f4a7c15u;
};

void put16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// Writes a ZIP archive entry by entry, deflating as it goes (no ZIP64: entries stay below 4 GiB).
class ArchiveWriter {
  public:
    // The program stops with status 2 if the file cannot be created, so the other members may
    // assume file_ is open.
    explicit ArchiveWriter(const fs::path& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (!file_) std::exit(2);
    }
    // Closing only flushes the file; finish must be called before this for the archive to have a
    // central directory.
    ~ArchiveWriter() { std::fclose(file_); }

    void add(const std::string& name, std::uint64_t size, Filler& filler) {
        // The entry's start is kept, so the local header can be rewritten there once the CRC and
        // compressed size are known.
        const long offset = std::ftell(file_);
        // Writes a zero-filled placeholder as long as the real header: 30 fixed bytes plus the
        // name.
        std::string header(30 + name.size(), '\0');
        std::fwrite(header.data(), 1, header.size(), file_);
        z_stream z{};
        // Level 1 with negative window bits gives a raw deflate stream without a zlib wrapper,
        // which is the form ZIP method 8 stores.
        deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // For a size of 0, in is empty, yet the loop still runs once with n = 0 and Z_FINISH, so
        // the entry gets a valid empty deflate stream.
        std::vector<unsigned char> in(std::min<std::uint64_t>(size, kChunk)), out(kChunk);
        std::uint32_t crc = crc32(0, nullptr, 0);
        std::uint64_t left = size, written = 0;
        do {
            const std::size_t n = std::min<std::uint64_t>(left, in.size());
            in.resize(n);
            filler.fill(in);
            crc = crc32(crc, in.data(), n);
            left -= n;
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(n);
            do {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                // Z_FINISH is passed only with the last chunk; the inner loop repeats while
                // deflate fills the whole output buffer, since a full buffer may mean more output
                // is pending.
                deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
                const std::size_t produced = out.size() - z.avail_out;
                std::fwrite(out.data(), 1, produced, file_);
                written += produced;
            } while (z.avail_out == 0);
        } while (left > 0);
        deflateEnd(&z);

        // Fields shared by the local and central headers, in ZIP order: version needed 2.0, no
        // flags, method 8 (deflate), zero time and date, CRC, compressed size, uncompressed size,
        // name length, no extra field.
        std::string fields;
        put16(fields, 20);
        put16(fields, 0);
        put16(fields, 8);
        put32(fields, 0);
        put32(fields, crc);
        put32(fields, static_cast<std::uint32_t>(written));
        put32(fields, static_cast<std::uint32_t>(size));
        put16(fields, static_cast<std::uint32_t>(name.size()));
        put16(fields, 0);
        // Seeks back to overwrite the placeholder, then returns to the end so the next entry
        // follows this one's data.
        const long end = std::ftell(file_);
        std::fseek(file_, offset, SEEK_SET);
        std::string local;
        put32(local, 0x04034b50);
        local += fields + name;
        std::fwrite(local.data(), 1, local.size(), file_);
        std::fseek(file_, end, SEEK_SET);

        // The central directory entry is built in memory and written only by finish.
        put32(directory_, 0x02014b50);
        // Version made by: host 3 (Unix) in the high byte, spec 2.0 in the low byte.
        put16(directory_, 3 << 8 | 20);
        directory_ += fields;
        // Comment length, disk number start and internal attributes, all zero.
        put16(directory_, 0);
        put16(directory_, 0);
        put16(directory_, 0);
        // External attributes carry a Unix mode in the upper 16 bits, here a regular file with
        // mode 644.
        put32(directory_, 0100644u << 16);
        put32(directory_, static_cast<std::uint32_t>(offset));
        directory_ += name;
        ++count_;
    }

    // Writes the central directory and then the end record, whose offset points back at that
    // directory.
    void finish() {
        const long offset = std::ftell(file_);
        std::fwrite(directory_.data(), 1, directory_.size(), file_);
        std::string end;
        put32(end, 0x06054b50);
        // Both 16-bit disk numbers as one zero 32-bit value.
        put32(end, 0);
        // Entries on this disk and in total; 20,000 fits in the 16-bit field.
        put16(end, count_);
        put16(end, count_);
        put32(end, static_cast<std::uint32_t>(directory_.size()));
        put32(end, static_cast<std::uint32_t>(offset));
        put16(end, 0);
        std::fwrite(end.data(), 1, end.size(), file_);
    }

  private:
    std::FILE* file_;
    std::string directory_;
    std::uint32_t count_ = 0;
};

// Returns the fastest of kRuns runs; best starts very high, so the first run always replaces it.
double seconds(const std::function<void()>& work) {
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void warm(const fs::path& file) {
    // Reads the whole file once, so the measured runs read it from the page cache.
    std::system(("cat '" + file.string() + "' > /dev/null").c_str());
}

void run_or_die(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// Rates are decimal MB per second; ratio is reference time over our time, e.g. ours 2 s and
// reference 3 s print 1.50x.
void report(const char* what, double bytes, double ours, double reference, const char* tool) {
    std::printf("%-34s ours %7.3f s (%7.1f MB/s)   %-6s %7.3f s (%7.1f MB/s)   ratio %.2fx\n", what,
                ours, bytes / ours / 1e6, tool, reference, bytes / reference / 1e6,
                reference / ours);
}

// Extraction by both tools into fresh folders, best of the runs.
void compare_extraction(const char* what, const fs::path& archive, const fs::path& work,
                        double bytes) {
    warm(archive);
    const fs::path out = work / "out";
    // Every run of each tool starts from a freshly emptied out folder, so neither one overwrites
    // files that are already there; the progress callback does nothing.
    const double ours = seconds([&] {
        fs::remove_all(out);
        fs::create_directory(out);
        const zumi::UniqueFd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
        if (!zumi::extract_archive(fd.get(), out, [](std::uint64_t, std::uint64_t) {})) {
            std::fprintf(stderr, "extraction failed\n");
            std::exit(1);
        }
    });
    const double reference = seconds([&] {
        fs::remove_all(out);
        run_or_die("unzip -q -o '" + archive.string() + "' -d '" + out.string() + "'");
    });
    fs::remove_all(out);
    report(what, bytes, ours, reference, "unzip");
}

long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is the peak resident size in KiB for the whole process so far, so it
    // covers archive writing as well.
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    // Work folder base: the first argument, else TMPDIR when set and non-empty, else /tmp.
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::path(tmp && *tmp ? tmp : "/tmp");
    // mib << 20 turns MiB into bytes; 1024 gives 1 GiB for the large entry and for the hashed
    // file.
    const std::uint64_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
    const fs::path work = base / "zumi-install-bench";
    // Clears anything left by an earlier run.
    fs::remove_all(work);
    fs::create_directories(work);

    std::printf("preparing archives in %s ...\n", work.c_str());
    Filler filler;
    const fs::path big = work / "big.zip";
    {
        ArchiveWriter writer(big);
        writer.add("game.bin", mib << 20, filler);
        writer.finish();
    }
    const fs::path small = work / "small.zip";
    std::uint64_t small_bytes = 0;
    {
        ArchiveWriter writer(small);
        for (int i = 0; i < kSmallFiles; ++i) {
            // Sizes run from 512 to 4095 bytes; e.g. i = 1 gives 512 + 7919 % 3584 = 512 + 751 =
            // 1263.
            const std::uint64_t size = 512 + (i * 7919) % 3584;
            small_bytes += size;
            // i / 100 puts 100 files in each folder, 200 folders in all; i = 250 becomes
            // assets/d2/f250.dat.
            writer.add("assets/d" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".dat",
                       size, filler);
        }
        writer.finish();
    }

    // An uncompressed file of mib blocks, each 1 MiB of filler text, hashed by both tools.
    const fs::path part = work / "game.zip.part";
    {
        std::FILE* file = std::fopen(part.c_str(), "wb");
        std::vector<unsigned char> chunk(kChunk);
        for (std::uint64_t i = 0; i < mib; ++i) {
            filler.fill(chunk);
            std::fwrite(chunk.data(), 1, chunk.size(), file);
        }
        std::fclose(file);
    }
    warm(part);
    std::string digest;
    // Both tools hash the same cached file; a failed hash leaves the digest empty and is still
    // timed.
    const double ours = seconds([&] { digest = zumi::sha256_file_hex(part).value_or(""); });
    const double reference =
        seconds([&] { run_or_die("openssl dgst -sha256 '" + part.string() + "' > /dev/null"); });
    fs::remove(part);
    std::printf("\n");
    report("SHA-256 of a partial download", static_cast<double>(mib << 20), ours, reference,
           "openssl");
    compare_extraction("extract one deflated entry", big, work, static_cast<double>(mib << 20));
    compare_extraction("extract 20,000 small files", small, work, static_cast<double>(small_bytes));
    std::printf("\npeak memory of this process: %ld KiB (archive writer included)\n", peak_kib());
    std::printf("(%llu MiB of data; ratio = reference time / our time, above 1 means faster)\n",
                static_cast<unsigned long long>(mib));
    // Removes the archives and the work folder; the extraction output is already removed by
    // compare_extraction.
    fs::remove_all(work);
    return 0;
}
