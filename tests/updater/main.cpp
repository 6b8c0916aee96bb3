// The updater keeps its setting, its state and its downloads in the user's folders; GLib reads where those
// are once, so they are pointed at a temporary folder before anything else runs.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tiltwick-updater-XXXXXX").string();
  std::filesystem::path root = mkdtemp(pattern.data());
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("HOME", (root / "home").c_str(), 1);  // downloads go to its Downloads folder
  testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return status;
}
