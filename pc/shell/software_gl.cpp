#include "shell/software_gl.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace zumi {

namespace {

// Renderers that run on the processor: Mesa's (llvmpipe, softpipe, the classic "Software
// Rasterizer" and the swrast drivers), Google's SwiftShader, and the driver Windows gives a
// machine without a graphics driver (seen through WSL's D3D12 layer).
constexpr std::array<std::string_view, 6> software_names{
    "llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader", "basic render driver"};

bool contains_ignoring_case(std::string_view text, std::string_view lower_word) {
    return std::search(text.begin(), text.end(), lower_word.begin(), lower_word.end(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == b;
                       }) != text.end();
}

}  // namespace

bool is_software_renderer(std::string_view renderer) {
    if (renderer.find_first_not_of(" \t") == std::string_view::npos) return true;
    return std::ranges::any_of(software_names, [renderer](std::string_view name) {
        return contains_ignoring_case(renderer, name);
    });
}

}  // namespace zumi
