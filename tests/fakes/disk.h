#pragma once
// Small helpers for putting files on disk and reading them back in tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::fake {

inline void spit(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tw::fake
