#pragma once
// The renderer of the display's GL, read once at start on a thread of its own while the program
// goes on starting: a GL context costs some 20 to 100 ms to make and as much to end under
// software GL.

#include <future>
#include <string>

namespace zumi {

// The GL_RENDERER text of an OpenGL ES context on the default EGL display (the one `DISPLAY`
// names), empty when there is no GL. The future is ready once the text is read; the context is
// ended afterwards on the same thread.
std::shared_future<std::string> read_gl_renderer();

}  // namespace zumi
