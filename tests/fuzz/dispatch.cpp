// Any JSON value as a bridge message, in normal and in self-test mode: exactly one reply, a value
// or an error text, and nothing written outside the fuzzer's own folder.

#include "fakes/message.h"
#include "fakes/disk.h"
#include "fakes/haptics.h"
#include "fakes/platform.h"
#include "fuzz/check.h"

namespace {

namespace fs = std::filesystem;
using tw::Failure;
using tw::Result;
using tw::Value;
using tw::fuzz::require;

std::string shown(const Value& v) { return v.dump(-1, ' ', false, Value::error_handler_t::replace); }

bool inside(const fs::path& root, const fs::path& location) {
  auto rel = location.lexically_normal().lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

// The fakes' files, kept to the fuzzer's folder: what lies outside is neither read nor listed, and
// a change outside it breaks the promise. The Trash is a folder of its own there.
struct Confined : tw::fake::Files {
  fs::path root;

  Failure outside(const fs::path& p) { return Failure("outside the fuzzer's folder: " + p.string()); }
  void mine(const fs::path& p) {
    require(inside(root, p), "changes stay in the program's folders", p.string());
  }

  bool exists(const fs::path& p) override { return inside(root, p) && Files::exists(p); }
  bool isFile(const fs::path& p) override { return inside(root, p) && Files::isFile(p); }
  Result<void> copy(const fs::path& from, const fs::path& to) override {
    mine(to);
    if (!inside(root, from)) return outside(from);
    return Files::copy(from, to);
  }
  Result<void> copyFile(const fs::path& from, const fs::path& to, std::uintmax_t most) override {
    mine(to);
    if (!inside(root, from)) return outside(from);
    return Files::copyFile(from, to, most);
  }
  Result<void> createFolders(const fs::path& folder) override {
    mine(folder);
    return Files::createFolders(folder);
  }
  Result<std::vector<fs::path>> list(const fs::path& folder) override {
    if (!inside(root, folder)) return outside(folder);
    return Files::list(folder);
  }
  Result<void> link(const fs::path& file, const fs::path& to) override {
    mine(to);
    if (!inside(root, file)) return outside(file);
    return Files::link(file, to);
  }
  Result<void> move(const fs::path& from, const fs::path& to) override {
    mine(from), mine(to);
    return Files::move(from, to);
  }
  Result<void> trash(const fs::path& p) override {
    mine(p);
    return Files::remove(p);
  }
  Result<void> remove(const fs::path& p) override {
    mine(p);
    return Files::remove(p);
  }
  Result<std::string> read(const fs::path& file, std::uintmax_t most) override {
    if (!inside(root, file)) return outside(file);
    return Files::read(file, most);
  }
  Result<void> write(const fs::path& file, std::string_view text) override {
    mine(file);
    return Files::write(file, text);
  }
  Result<void> create(const fs::path& file, std::string_view text) override {
    mine(file);
    return Files::create(file, text);
  }
};

struct Sandbox {
  tw::fake::Platform platform;
  Confined files;

  Sandbox() {
    files.root = platform.temp.path;
    files.homeFolder = platform.home();
    files.dataFolder = platform.data();
    // A table file outside the library for "open" to import.
    tw::fake::spit(platform.temp.path / "Seed.pinball", "{\"seed\":1}");
  }

  // Every run starts from an empty library and output folder.
  void clear() {
    std::error_code ec;
    fs::remove_all(platform.data() / "Tiltwick", ec);
    fs::remove_all(platform.temp.path / "out", ec);
    fs::create_directories(platform.temp.path / "out", ec);
  }

  std::unique_ptr<tw::App> launched(std::vector<std::string> args) {
    args.insert(args.begin(), "tiltwick");
    auto& p = platform;
    tw::Ports ports{p.toolkit,  p.queue,      p.shell,  p.defaults, files,
                    p.workspace, p.framework, p.hotKeys, p.activities, p.cursor,
                    p.menuBar,  p.rumbleQueue, p.controllers, p.library, p.names, p.watcher};
    auto app = std::make_unique<tw::App>(ports, args, p.temp.path, p.resources());
    app->launched();
    return app;
  }
};

// What the world around the program is like for one message.
struct Setting {
  bool snapshotsWork;
  int pad;  // 0 none, 1 a controller that rumbles, 2 one whose engines fail, 3 one missing a handle
};

// Plugs in the controller the setting asks for; the haptics must outlive the program.
void plug(Sandbox& box, const Setting& setting, tw::fake::Haptics& haptics) {
  if (setting.pad == 0) return;
  haptics.next.failStart = setting.pad == 2;
  if (setting.pad == 3) haptics.unmakeable = {tw::Locality::rightHandle};
  auto pad = tw::fake::controller();
  pad->rumble = &haptics;
  box.platform.controllers.plug(pad);
}

// Lets everything the message started finish: queued work, rumble, page calls and snapshots.
void settle(Sandbox& box, tw::fake::Web& web, bool snapshotsWork) {
  for (int round = 0; round < 100; ++round) {
    bool busy = box.platform.rumbleQueue.drain() + box.platform.library.drain() +
                    box.platform.queue.drain() > 0;
    while (!web.calls.empty()) web.finish(Value(true)), busy = true;
    while (!web.snapshots.empty()) {
      auto done = std::move(web.snapshots.front());
      web.snapshots.pop_front();
      if (snapshotsWork) done(std::string("\x89PNG\r\n\x1a\n", 8));
      else done(Failure("no image"));
      busy = true;
    }
    if (!busy) return;
  }
  require(false, "the work a message starts comes to an end");
}

void dispatch(Sandbox& box, const Value& body, std::vector<std::string> args, Setting setting) {
  box.clear();
  tw::fake::Haptics haptics;
  auto app = box.launched(std::move(args));
  plug(box, setting, haptics);
  int replies = 0;
  {
    tw::Reply reply([&](Result<Value> r) {
      ++replies;
      if (r) require(!r->is_null() && !r->is_discarded(), "a value reply holds a value", shown(body));
      else require(!r.error().empty(), "an error reply holds a text", shown(body));
    });
    app->message(tw::fake::Message(body), std::move(reply));
  }
  settle(box, box.platform.web(), setting.snapshotsWork);
  require(replies == 1, "exactly one reply", std::to_string(replies) + " for " + shown(body));
  app.reset();
  // What the fakes recorded is of no use to the next message.
  box.platform.controllers = {};
  box.platform.shell.lines.clear();
  box.platform.workspace.shown.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Sandbox box;
  std::string text(reinterpret_cast<const char*>(data), size);
  auto body = Value::parse(text, nullptr, false);
  // Text that is no JSON still makes a body: the page can post a string of any content.
  if (body.is_discarded()) body = Value(text);
  Setting setting{size % 2 == 0, int(size / 2 % 4)};
  dispatch(box, body, {}, setting);
  dispatch(box, body, {"--selftest", "script.js", "out"}, setting);
  return 0;
}
