/*
 * Builds the application object and takes it from launch to a loading page. Construction passes
 * the ports to the members and gives the folders as functions, to be located later. Launching then
 * checks that the page exists, chooses size and drawing path, and makes the window before the web
 * view inside it. A missing page or a failed web view ends the run with exit code 1.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/app.h"
#include "app/renderer.h"
#include "platform/utf8.h"

namespace tw {

namespace {

constexpr Size kPageSize{1440, 875};
constexpr Size kMinimum{900, 560};
constexpr Color kBackground{0.03, 0.04, 0.09, 1.0};

}  // namespace

Size contentSize(const std::optional<Size>& room, bool testing) {
  if (testing || !room) return kPageSize;
  // The 1.0 keeps the page from growing on a large monitor, and one factor for both sides keeps
  // its shape. Room of 1280 by 720 gives min(1, 0.889, 0.823), hence 1185 by 720.
  double scale = std::min({1.0, room->width / kPageSize.width, room->height / kPageSize.height});
  return {std::round(scale * kPageSize.width), std::round(scale * kPageSize.height)};
}

// Members are initialised in the class's order, so rumble must stay declared before pads, which
// takes a reference to it. The folder functions read selfTest and ports_, which are set last, so
// no folder may be located during construction.
App::App(Ports ports, const std::vector<std::string>& args, const std::filesystem::path& cwd,
         std::filesystem::path resources)
    : files(ports.files),
      tables([this] { return locateTables(); }),
      support([this] { return locateSupport(); }),
      settings([this] { return support() / "settings.json"; }),
      rumble(Rumble::make(ports.rumbleQueue, ports.controllers)),
      library(ports.files, ports.library, ports.queue, ports.watcher, page),
      pads(ports.controllers, *rumble, page),
      settingsStore(ports.files, ports.shell, page, support, settings),
      ports_(ports),
      resources_(std::move(resources)) {
  if (auto testing = parseTesting(args, cwd))
    selfTest = std::make_unique<SelfTest>(*this, std::move(*testing), files, ports.queue, ports.shell, cwd);
}

void App::launched() {
  menus();
  auto index = resources_ / "web" / "index.html";
  if (!files.exists(index)) {
    ports_.shell.log("Tiltwick: cannot start: the page " + index.string() + " is missing");
    return ports_.shell.exit(1);
  }
  auto size = contentSize(ports_.toolkit.room(), selfTest != nullptr);
  // Asked before the web view exists, so the probe's GL display is gone before WebKit opens its own.
  auto acceleration = chosen(ports_.defaults.text(kAccelerationKey));
  // The renderer is probed only when the user has made no choice.
  if (!acceleration) acceleration = tw::acceleration(ports_.toolkit.renderer());
  window = ports_.toolkit.window({size, kMinimum, "Tiltwick", kBackground, selfTest != nullptr});
  auto view = window->embed(*this);
  if (!view) {
    ports_.shell.log("Tiltwick: cannot start: " + view.error());
    return ports_.shell.exit(1);
  }
  web = std::move(*view);
  web->accelerate(*acceleration == Acceleration::always);
  web->load(index);
  // Where no program could show the tables folder, the page tells the player where it is.
  ports_.workspace.whenUnshown([this](const std::filesystem::path& folder) {
    page.tablesFolderUnshown(toUtf8(folder.string()));
  });
  // A self-test stops here: updates stays null, which the update commands check for, and no
  // controller is connected.
  if (selfTest) return;
  // A player who opens the tables folder by hand finds it from the first start on.
  if (auto made = files.createFolders(tables()); !made)
    ports_.shell.log("Tiltwick: cannot create the tables folder " + tables().string() + ": " + made.error());
  updates = ports_.framework.controller(true, *this);
  window->present("Kickrail");
  ports_.controllers.onConnect([this](Pad controller) {
    if (controller) pads.connect(controller);
  });
  ports_.controllers.onDisconnect([this](Pad controller) { pads.disconnect(controller); });
  // Picks up the controllers that were already there before the callbacks were set.
  for (const auto& controller : ports_.controllers.connected()) pads.connect(controller);
}

}  // namespace tw
