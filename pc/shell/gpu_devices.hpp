#pragma once
// Whether the user can reach a GPU: a graphics driver's device node that the user may open. Where
// there is none, no GL can draw on hardware, whatever the display: docs/shell.md, "Drawing mode".

#include <string>

namespace zumi {

// The folder of the device nodes: /dev, or the one ZUMI_DEVICE_FOLDER names (the tests' own).
std::string device_folder();

// Whether `devices` holds a GPU's device node that the user may open for reading and writing: a
// DRM node (dri/renderD*, dri/card*), one of NVIDIA's own driver (nvidia*) or WSL's GPU (dxg).
bool can_open_gpu_device(const std::string& devices);

}  // namespace zumi
