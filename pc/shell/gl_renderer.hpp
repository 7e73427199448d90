#pragma once
// The renderer of a display's GL, as the driver tells it. Only ever asked in a process of its own
// (gl_reader.hpp): a driver may crash or hang while its display opens.

#include <string>

namespace zumi {

// The kinds of display the toolkit draws on whose GL can be read.
enum class GlPlatform { x11, wayland };

// The name of the renderer of the display the environment names for `platform` (`DISPLAY` or
// `WAYLAND_DISPLAY`): Mesa's software driver ("swrast", "kms_swrast") as Mesa tells it without a
// context, otherwise the GL_RENDERER text of an OpenGL ES context; empty when there is no GL.
std::string gl_renderer_name(GlPlatform platform);

}  // namespace zumi
