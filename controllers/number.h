#pragma once

#include <string>

namespace tw {

// The shortest text that reads back as the same single-precision value: "1.0", "-0.0", "0.001",
// "0.0001", and exponent form below 0.0001 ("1e-05", "-3.0517578e-05").
std::string number(float value);

}  // namespace tw
