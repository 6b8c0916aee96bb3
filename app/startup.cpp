#include <algorithm>
#include <cmath>
#include <utility>

#include "app/app.h"
#include "app/renderer.h"
#include "storage/names.h"

namespace tw {

namespace {

constexpr Size kPageSize{1440, 875};
constexpr Size kMinimum{900, 560};
constexpr Color kBackground{0.03, 0.04, 0.09, 1.0};

}  // namespace

Size contentSize(const std::optional<Size>& room, bool testing) {
  if (testing || !room) return kPageSize;
  double scale = std::min({1.0, room->width / kPageSize.width, room->height / kPageSize.height});
  return {std::round(scale * kPageSize.width), std::round(scale * kPageSize.height)};
}

App::App(Ports ports, const std::vector<std::string>& args, const std::filesystem::path& cwd,
         std::filesystem::path resources)
    : testing(parseTesting(args, cwd)),
      files(ports.files),
      tables([this] { return locateTables(); }),
      support([this] { return locateSupport(); }),
      settings([this] { return support() / "settings.json"; }),
      rumble(Rumble::make(ports.rumbleQueue, ports.controllers)),
      ports_(ports),
      cwd_(cwd),
      resources_(std::move(resources)) {}

void App::launched() {
  menus();
  auto page = resources_ / "web" / "index.html";
  if (!files.exists(page)) {
    ports_.shell.log("Tiltwick: cannot start: the page " + page.string() + " is missing");
    return ports_.shell.exit(1);
  }
  auto size = contentSize(ports_.toolkit.room(), testing.has_value());
  // Asked before the web view exists, so the probe's GL display is gone before WebKit opens its own.
  auto acceleration = chosen(ports_.defaults.text(kAccelerationKey));
  if (!acceleration) acceleration = tw::acceleration(ports_.toolkit.renderer());
  window = ports_.toolkit.window({size, kMinimum, "Tiltwick", kBackground, testing.has_value()});
  auto view = window->embed(*this);
  if (!view) {
    ports_.shell.log("Tiltwick: cannot start: " + view.error());
    return ports_.shell.exit(1);
  }
  web = std::move(*view);
  web->accelerate(*acceleration == Acceleration::always);
  web->load(page);
  // Where no program could show the tables folder, the page tells the player where it is.
  ports_.workspace.whenUnshown([this](const std::filesystem::path& folder) {
    if (web)
      web->call("window.KR?.tablesFolderUnshown?.(f)", {{"f", toUtf8(folder.string())}}, [](Result<Value>) {});
  });
  if (testing) return;
  // A player who opens the tables folder by hand finds it from the first start on.
  if (auto made = files.createFolders(tables()); !made)
    ports_.shell.log("Tiltwick: cannot create the tables folder " + tables().string() + ": " + made.error());
  updates = ports_.framework.controller(true, *this);
  window->present("Kickrail");
  ports_.controllers.onConnect([this](Pad controller) {
    if (controller) connect(controller);
  });
  ports_.controllers.onDisconnect([this](Pad controller) { disconnect(controller); });
  for (const auto& controller : ports_.controllers.connected()) connect(controller);
}

}  // namespace tw
