// The unit tests' process gets a home and data folder of its own before GLib first looks them up,
// so the Trash they use is theirs too. Made as the tests begin, so listing them makes none.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

struct Home : ::testing::Environment {
  std::filesystem::path root;
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiltwick-unit-XXXXXX").string();
    root = mkdtemp(pattern.data());
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    std::filesystem::create_directories(root / "data");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

const auto* home = ::testing::AddGlobalTestEnvironment(new Home);

}  // namespace
