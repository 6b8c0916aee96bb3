/*
 * Handles the page's life after loading: it marks the page ready, hands over table files that came
 * too early, limits navigation to file locations and reloads after the web process ends.
 */
#include <algorithm>
#include <cctype>

#include "app/app.h"

namespace tw {

void App::finished() {
  page.ready([this](Result<Value> r) {
    if (!r) ports_.shell.log("Tiltwick: " + r.error());
    ready = true;
    pads.announce();
    // Emptied before the loop, so a page that loads again is not given the same files twice.
    auto files = std::exchange(waiting, {});
    for (const auto& file : files) open(file);
    if (selfTest) selfTest->run();
  });
}

bool App::decide(const std::string& location) {
  auto colon = location.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = location.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme == "file";
}

void App::terminated() {
  if (web) web->reload();
}

}  // namespace tw
