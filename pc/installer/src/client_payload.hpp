#pragma once
// The client program carried by the installer: one xz stream in the program's read-only data,
// generated at build time by the payload packer (pc/tools), and the program's size.

#include <cstdint>
#include <string_view>

namespace zumi::installer {

struct ClientPayload {
    std::string_view stream;  // read in place, never copied
    std::uint64_t size = 0;   // bytes of the client program once decoded
};

ClientPayload client_payload();

}  // namespace zumi::installer
