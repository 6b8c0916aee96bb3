#include <gtest/gtest.h>

#include "fakes/disk.h"
#include "fakes/platform.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::spit;

// WebKit runs no module that a file page names beside it, so the page's own scripts are fetched
// from the program; nothing else is served, however the address is spelt.
TEST(PageScripts, OnlyThePagesOwnScriptsAreServed) {
  fake::Platform p;
  auto app = p.launched();
  fs::path web = p.resources() / "web";
  spit(web / "js" / "app.js", "export const ok = 1;");
  spit(web / ".hidden.js", "");
  spit(web / "style.css", "");
  spit(p.resources() / "secret.js", "");
  fs::create_symlink(p.resources() / "secret.js", web / "out.js");
  fs::create_directories(web / "folder.js");
  const std::pair<const char*, Result<Value>> cases[] = {
      {"/page/js/app.js", Value("export const ok = 1;")},
      {"/page/js/../../secret.js", Failure("no such script")},
      {"/page/../secret.js", Failure("no such script")},
      {"/page//js/app.js", Failure("no such script")},
      {"/page/.hidden.js", Failure("no such script")},
      {"/page/style.css", Failure("no such script")},
      {"/page/out.js", Failure("no such script")},
      {"/page/folder.js", Failure("no such script")},
      {"/page/js/missing.js", Failure("no such script")},
      {"/page/js/app.js\n", Failure("no such script")},
  };
  for (const auto& [address, want] : cases) EXPECT_EQ(p.fetch(*app, address), want) << address;
}

}  // namespace
}  // namespace tw
