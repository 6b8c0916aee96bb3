#pragma once
// How the web view draws the page: composited through the session's GL renderer, or on the CPU
// without compositing. A software GL renderer composites on the CPU too, at several times the
// cost of not compositing at all, so on such a renderer the page is drawn without it.

#include <optional>
#include <string>

namespace tw {

enum class Acceleration { always, never };

// The user default that overrides the choice: "always", "never" or "auto".
inline constexpr const char* kAccelerationKey = "HardwareAcceleration";

// The user's choice from the default's text; none leaves it to the renderer. Case is ignored.
std::optional<Acceleration> chosen(const std::optional<std::string>& setting);

// The path for a session whose GL renderer names itself so (GL_RENDERER); with no renderer to ask,
// the web view keeps its own default.
Acceleration acceleration(const std::optional<std::string>& renderer);

}  // namespace tw
