#pragma once
// The renderer of the display's GL, read once at start on a thread of its own while the program
// goes on starting: under software GL a context costs some 20 to 150 ms to make and as much to
// end.

#include <future>
#include <string>

namespace zumi {

// The name of the default EGL display's renderer (the display `DISPLAY` names): Mesa's software
// driver ("swrast", "kms_swrast") as Mesa tells it without a context, otherwise the GL_RENDERER
// text of an OpenGL ES context; empty when there is no GL. The future is ready once the name is
// read and the display closed again.
std::shared_future<std::string> read_gl_renderer();

}  // namespace zumi
