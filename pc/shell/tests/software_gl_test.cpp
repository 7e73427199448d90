/*
 * Checks is_software_renderer against renderer strings, each paired with the answer expected for
 * it.
 */
#include "shell/software_gl.hpp"

#include <gtest/gtest.h>

namespace zumi {
namespace {

TEST(SoftwareGl, RenderersThatDrawOnTheProcessorAreTold) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // An empty or blank renderer counts as software. A name counts as software when it is a
    // processor rasteriser, also when it sits inside a wrapping layer's parentheses, and counts as
    // hardware when a hardware name is wrapped the same way.
    const Case cases[] = {
        {"", true},  // no GL at all
        {"  ", true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"kms_swrast", true},  // Mesa's driver names
        {"iris", false},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"SwiftShader Device (Subzero)", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
         "driver)",
         true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"NV167", false},
        {"virgl (NVIDIA GeForce GTX 1080/PCIe/SSE2)", false},
        {"D3D12 (NVIDIA GeForce RTX 2070)", false},
        {"Apple M1 (G13G B0)", false},
    };
    for (const Case& c : cases) {
        // The renderer is printed in quotes so that a failing blank case is visible in the output.
        EXPECT_EQ(is_software_renderer(c.renderer), c.software) << '"' << c.renderer << '"';
    }
}

}  // namespace
}  // namespace zumi
