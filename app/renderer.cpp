#include "app/renderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tw {

namespace {

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Mesa's llvmpipe, softpipe and swrast (which calls itself "Software Rasterizer"), and Google's
// SwiftShader. A GPU renderer in a virtual machine that forwards to one of these says so too:
// "virgl (LLVMPIPE (LLVM 15.0.7, 256 bits))".
constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                                    "swiftshader"};

}  // namespace

std::optional<Acceleration> chosen(const std::optional<std::string>& setting) {
  if (!setting) return std::nullopt;
  auto text = lower(*setting);
  if (text == "always") return Acceleration::always;
  if (text == "never") return Acceleration::never;
  return std::nullopt;
}

Acceleration acceleration(const std::optional<std::string>& renderer) {
  if (!renderer) return Acceleration::always;
  auto text = lower(*renderer);
  bool software = std::ranges::any_of(kSoftware, [&](std::string_view name) { return text.contains(name); });
  return software ? Acceleration::never : Acceleration::always;
}

}  // namespace tw
