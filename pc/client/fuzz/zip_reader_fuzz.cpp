// libFuzzer target: any bytes given to the ZIP reader as an archive, every entry read to its
// end, every name run through the entry-name rule. The fuzz build (ZUMI_FUZZ) builds and runs it.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "client/src/archive/entry_path.hpp"
#include "client/src/archive/zip_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        zumi::zip::ZipArchive archive;
        if (archive.open(fd) == zumi::zip::ZipError::none) {
            zumi::zip::ZipEntryReader reader;
            unsigned char buffer[8192];
            for (std::size_t i = 0; i < archive.entries().size(); ++i) {
                (void)zumi::safe_entry_components(archive.entries()[i].name);
                if (reader.open(archive, i) != zumi::zip::ZipError::none) continue;
                std::size_t got = 1;
                while (got > 0 && reader.read(buffer, got) == zumi::zip::ZipError::none) {
                }
            }
        }
    }
    ::close(fd);
    return 0;
}
