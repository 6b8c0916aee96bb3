#pragma once

#include <optional>
#include <string>

namespace tw::gtk {

// The GL_RENDERER text of the GL that WebKit's web process would draw with, if a context can be
// made: EGL on Mesa's surfaceless platform, which picks the render node (or, with none, a software
// rasteriser) as WebKit does, or else the default display.
std::optional<std::string> glRenderer();

}  // namespace tw::gtk
