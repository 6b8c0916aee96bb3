#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "fakes/disk.h"
#include "fakes/platform.h"

namespace tw {
namespace {

// A table is read whole when it is UTF-8 (NUL included) and refused otherwise, wherever in the
// text the first foreign byte sits: the check skips runs of plain ASCII a block and a word at a time.
TEST(Files, ReadAcceptsOnlyUtf8) {
  const std::string run(150, 'a');  // a 128-byte block and more, a whole number of neither blocks nor words
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {run, true},
      {run + std::string(1, '\0') + run, true},
      {run + "ä中🎱" + run + "é", true},
      {"é" + run, true},
      {run + "\xff" + run, false},
      {std::string(40, 'a') + "\xff" + run, false},  // inside the first block
      {run + "\xc3", false},            // cut short at the end
      {run + "\xc3" + "a" + run, false},  // a lead byte without its continuation
      {run + "\x80" + run, false},      // a continuation without its lead
      {run + "\xc0\xaf", false},        // an overlong slash
      {run + "\xed\xa0\x80", false},    // an encoded surrogate
      {std::string(64, 'x') + "\xf4\x90\x80\x80", false},  // beyond U+10FFFF
  };
  fake::Platform p;
  auto file = p.temp.path / "t.pinball";
  for (const auto& c : cases) {
    fake::spit(file, c.text);
    auto got = p.files.read(file, 1 << 20);
    EXPECT_EQ(got.has_value(), c.valid) << ::testing::PrintToString(c.text);
    if (got) {
      EXPECT_EQ(*got, c.text);
    }
  }
}


namespace fs = std::filesystem;

// What is not a regular file is refused without being waited on, and what is too large without
// being read; a file that tells size 0 is still read to its end.
TEST(Files, OnlyRegularFilesOfBoundedSizeAreReadOrImported) {
  fake::Platform p;
  auto dir = p.temp.path;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "device");
  fs::create_directories(dir / "folder");
  fake::spit(dir / "big", "");
  fs::resize_file(dir / "big", (1u << 20) + 1);  // sparse
  fake::spit(dir / "small", "{}");
  struct Case {
    fs::path from;
    bool ok;
    std::string why;
  } cases[] = {
      {dir / "fifo", false, "not a regular file"}, {dir / "device", false, "not a regular file"},
      {dir / "folder", false, "it is a folder"},    {dir / "big", false, "larger than 1 MiB"},
      {dir / "missing", false, "No such file"},     {dir / "small", true, ""},
  };
  for (const auto& c : cases) {
    auto read = p.files.read(c.from, 1 << 20);
    auto copied = p.files.copyFile(c.from, dir / "copy", 1 << 20);
    EXPECT_EQ(read.has_value(), c.ok) << c.from;
    EXPECT_EQ(copied.has_value(), c.ok) << c.from;
    if (!c.ok) {
      EXPECT_NE(read.error().find(c.why), std::string::npos) << read.error();
      EXPECT_NE(copied.error().find(c.why), std::string::npos) << copied.error();
      EXPECT_FALSE(fs::exists(dir / "copy")) << c.from;
    }
  }
  EXPECT_EQ(fake::slurp(dir / "copy"), "{}");

  auto proc = p.files.copyFile("/proc/self/status", dir / "status", 1 << 20);
  ASSERT_TRUE(proc) << proc.error();
  EXPECT_NE(fake::slurp(dir / "status").find("Name:"), std::string::npos);
  auto status = p.files.read("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status) << status.error();
  EXPECT_NE(status->find("Name:"), std::string::npos);
  EXPECT_FALSE(p.files.read("/proc/self/status", 16));  // more than it told, and more than allowed
}

// The longest legal name is written, created and imported; the temporary names never show.
TEST(Files, WritesTakeTheLongestNamesAndLeaveNoTemporaryFile) {
  fake::Platform p;
  auto dir = p.temp.path / "t";
  fs::create_directories(dir);
  auto name = std::string(255 - 8, 'n') + ".pinball";
  fake::spit(p.temp.path / "source", "imported");
  EXPECT_TRUE(p.files.create(dir / ("c" + name.substr(1)), "created"));
  EXPECT_TRUE(p.files.write(dir / ("w" + name.substr(1)), "written"));
  EXPECT_TRUE(p.files.write(dir / ("w" + name.substr(1)), "written again"));
  EXPECT_TRUE(p.files.copyFile(p.temp.path / "source", dir / ("i" + name.substr(1)), 1 << 20));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string().substr(0, 1));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"c", "i", "w"}));
  EXPECT_EQ(fake::slurp(dir / ("w" + name.substr(1))), "written again");
}

// Creating never replaces, also when the name is taken after the caller looked.
TEST(Files, CreateFailsWhereAnythingExists) {
  fake::Platform p;
  auto dir = p.temp.path / "t";
  fake::spit(dir / "a.pinball", "mine");
  fs::create_symlink("nowhere", dir / "dangling.pinball");
  EXPECT_FALSE(p.files.create(dir / "a.pinball", "theirs"));
  EXPECT_FALSE(p.files.create(dir / "dangling.pinball", "theirs"));
  EXPECT_EQ(fake::slurp(dir / "a.pinball"), "mine");
  EXPECT_EQ(fs::read_symlink(dir / "dangling.pinball"), "nowhere");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// Only this program's own temporary files go, and only once no write can still be at them.
TEST(Files, SweepTakesOnlyStaleTemporaryFiles) {
  fake::Platform p;
  auto dir = p.temp.path;
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (auto* name : {".tiltwick-a1B2c3", ".tiltwick-fresh1", ".tiltwick-x", "a.pinball.XyZ123",
                     "keep.pinball"})
    fake::spit(dir / name, "x");
  fs::create_directories(dir / ".tiltwick-dir123");
  for (auto* name : {".tiltwick-a1B2c3", ".tiltwick-x", "a.pinball.XyZ123", "keep.pinball",
                     ".tiltwick-dir123"})
    fs::last_write_time(dir / name, old);
  p.files.sweep(dir);
  p.files.sweep(dir / "missing");
  EXPECT_FALSE(fs::exists(dir / ".tiltwick-a1B2c3"));
  for (auto* name : {".tiltwick-fresh1", ".tiltwick-x", "a.pinball.XyZ123", "keep.pinball",
                     ".tiltwick-dir123"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// A folder's copy takes links as links and leaves out what cannot be copied, never stopping.
TEST(Files, CopyOfAFolderSkipsWhatCannotBeCopied) {
  fake::Platform p;
  auto from = p.temp.path / "from";
  fake::spit(from / "a" / "settings.json", "{}");
  fs::create_symlink("nowhere", from / "a" / "dangling");
  ASSERT_EQ(mkfifo((from / "a" / "fifo").c_str(), 0644), 0);
  fake::spit(from / "z" / "t.pinball", "t");
  ASSERT_TRUE(p.files.copy(from, p.temp.path / "to"));
  EXPECT_EQ(fake::slurp(p.temp.path / "to" / "a" / "settings.json"), "{}");
  EXPECT_EQ(fs::read_symlink(p.temp.path / "to" / "a" / "dangling"), "nowhere");
  EXPECT_FALSE(fs::exists(fs::symlink_status(p.temp.path / "to" / "a" / "fifo")));
  EXPECT_EQ(fake::slurp(p.temp.path / "to" / "z" / "t.pinball"), "t");
  EXPECT_TRUE(fs::is_fifo(from / "a" / "fifo"));
}

}  // namespace
}  // namespace tw
