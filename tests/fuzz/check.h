#pragma once
// A broken promise stops the fuzzer with the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tw::fuzz {

inline void require(bool ok, const char* promise, const std::string& detail = "") {
  if (ok) return;
  std::fprintf(stderr, "broken: %s %s\n", promise, detail.c_str());
  std::abort();
}

}  // namespace tw::fuzz
