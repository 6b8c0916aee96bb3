#include "controllers/number.h"

#include <charconv>
#include <cmath>

namespace tw {

std::string number(float value) {
  char text[64];
  // Compared in single precision, so that 0.0001f itself stays plain.
  bool tiny = value != 0 && std::fabs(value) < 0.0001f;
  auto format = tiny ? std::chars_format::scientific : std::chars_format::fixed;
  auto end = std::to_chars(text, text + sizeof text, value, format).ptr;
  std::string out(text, end);
  if (!tiny && std::isfinite(value) && out.find('.') == std::string::npos) out += ".0";
  return out;
}

}  // namespace tw
