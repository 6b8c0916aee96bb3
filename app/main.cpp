#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/resources.h"
#include "platform/glib/environment.h"
#include "platform/glib/files.h"
#include "platform/glib/queue.h"
#include "platform/glib/watch.h"
#include "platform/glib/words.h"
#include "platform/glib/worker.h"
#include "platform/glib/shell.h"
#include "platform/glib/workspace.h"
#include "platform/gtk/application.h"
#include "platform/gtk/cursor.h"
#include "platform/gtk/inhibit.h"
#include "platform/gtk/keyboard.h"
#include "platform/gtk/menu.h"
#include "platform/gtk/window.h"
#include "platform/none/controllers.h"
#include "platform/sdl/controllers.h"
#include "updater/dialog.h"

int main(int argc, char** argv) {
  tw::glib::dropRelativeBaseFolders();
  std::vector<std::string> args(argv, argv + argc);
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::optional<std::filesystem::path> override;
  if (const char* env = std::getenv("TILTWICK_RESOURCES")) override = env;

  tw::glib::Session shell;
  auto rest = tw::withoutSelfTest(args);
  // GApplication would answer an unknown option only after the self-test has held it for good.
  constexpr const char* usage =
      "use: tiltwick [FILE...] or tiltwick --selftest SCRIPT OUT; tiltwick --version, tiltwick --help";
  if (auto bad = tw::unknownOption(rest)) {
    if (*bad == "--help" || *bad == "-h") return std::puts(usage) < 0;
    if (*bad == "--version") return std::puts("Tiltwick " TILTWICK_VERSION) < 0;
    shell.log("Tiltwick: unknown option \"" + *bad + "\"; " + usage);
    return 2;
  }

  auto resources = tw::resourceFolder(override, program);
  // The catalogs sit beside the page in a build, and in the shared locale folder once installed.
  auto catalogs = resources / "locale";
  tw::glib::useCatalogs(std::filesystem::exists(catalogs, ec) ? catalogs : resources.parent_path() / "locale");

  tw::glib::MainQueue queue;
  tw::gtk::Application application(queue);
  tw::gtk::Toolkit toolkit(application.get(), queue);
  tw::glib::Watcher watcher;
  tw::glib::KeyFileDefaults defaults;
  tw::glib::LocalFiles files;
  tw::glib::FileManager workspace;
  tw::updates::Dialogs dialogs;
  tw::updates::Framework updates(
      {TILTWICK_VERSION, TILTWICK_BUILD, TILTWICK_UPDATE_FEED, TILTWICK_UPDATE_KEY, {}}, dialogs, queue);
  tw::gtk::KeyboardGrab hotKeys(application.get());
  tw::gtk::Inhibitor activities(application.get());
  tw::gtk::BlankCursor cursor;
  tw::gtk::MenuBar menuBar(application.get(), TILTWICK_VERSION);
  // A self-test run never looks at controllers, so it leaves SDL and the devices alone.
  auto gamepads = tw::parseTesting(args, cwd) ? nullptr : tw::sdl::Gamepads::start(queue, watcher);
  tw::none::Controllers noControllers;
  tw::Controllers& controllers = gamepads ? *gamepads : static_cast<tw::Controllers&>(noControllers);
  // SDL's rumble returns without waiting for the device, so the rumble queue runs on the main
  // thread, where SDL is pumped: a request is played and answered before its message handler
  // returns, with no thread to wake and no turn of the loop to wait for.
  tw::MainSerial rumbleQueue(queue);
  // Made after the files it reads and before the App whose work it runs, so that it waits for
  // that work before either goes.
  tw::glib::Worker library, names;
  tw::App app({toolkit, queue, shell, defaults, files, workspace, updates, hotKeys, activities,
               cursor, menuBar, rumbleQueue, controllers, library, names, watcher},
              args, cwd, resources);
  if (gamepads) gamepads->activeWhen([&app] { return app.window && app.window->active(); });
  application.run(app, app.selfTest != nullptr, std::move(rest));
  return 0;
}
