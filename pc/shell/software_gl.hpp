#pragma once
// Whether the display's GL draws on the processor. A window draws its pages without compositing
// there, and composited (the engine's default) on a GPU: docs/shell.md, "Drawing mode".

#include <string_view>

namespace zumi {

// `renderer` names the display's GL renderer (its GL_RENDERER text, or Mesa's driver name), empty
// when there is no GL at all.
bool is_software_renderer(std::string_view renderer);

}  // namespace zumi
