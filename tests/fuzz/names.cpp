// Any bytes as a table name: fileURL gives nothing, or one plain ".pinball" file name directly
// inside the tables folder that the page can read back.

#include <unicode/ustring.h>

#include "fakes/platform.h"
#include "fuzz/check.h"

namespace {

// ICU is given no destination, so it only measures: valid text reports U_BUFFER_OVERFLOW_ERROR
// because it needs room, and a malformed sequence reports a different failure. Empty text needs no
// room and passes through U_SUCCESS.
bool validUtf8(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, text.data(), int32_t(text.size()), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tw::fuzz::require;
  // Both are static, so the first input builds them and each later input in the process uses the
  // same app.
  static tw::fake::Platform platform;
  static auto app = platform.app();

  std::string name(reinterpret_cast<const char*>(data), size);
  auto file = app->fileURL(name);
  if (!file) return 0;

  auto leaf = file->filename().string();
  // Cuts off the 8 bytes of ".pinball": "a.pinball" has 9, which leaves "a". The min turns a
  // shorter leaf into an empty stem instead of letting the subtraction wrap.
  auto stem = leaf.substr(0, leaf.size() - std::min<size_t>(leaf.size(), 8));
  require(file->parent_path() == app->tables(), "the file is directly inside the tables folder",
          file->string());
  require(leaf.size() > 8 && leaf.ends_with(".pinball"), "the name ends in .pinball", leaf);
  require(leaf.find('/') == std::string::npos && leaf.find('\0') == std::string::npos,
          "the name holds no slash and no NUL", leaf);
  require(stem != "." && stem != ".." && leaf != "." && leaf != "..", "the name is no . or ..", leaf);
  // front() and back() need a stem of at least one byte, so the length check has to come earlier.
  require(stem.front() != ' ' && stem.front() != '.' && stem.back() != ' ' && stem.back() != '.',
          "the name is trimmed of spaces and dots", leaf);
  require(validUtf8(leaf), "the name is valid UTF-8", leaf);
  require(file->lexically_normal() == *file, "the location is already standard", file->string());
  return 0;
}
