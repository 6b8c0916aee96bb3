#pragma once
// The game controllers the page plays with: their inputs go to the page, and the page hears
// when the first arrives and the last leaves.

#include <map>
#include <string>

#include "bridge/page.h"
#include "platform/controllers.h"
#include "rumble/rumble.h"

namespace tw {

class Pads {
 public:
  Pads(Controllers& controllers, Rumble& rumble, Page& page);

  void connect(const Pad& controller);
  void disconnect(const Pad& controller);
  // Tells a page that became ready, the first time or after a reload, of the controllers there.
  void announce();

 private:
  void forward(const Pad& controller, const std::string& name, float value);
  // Whether a controller with the extended profile is connected.
  bool accepted();

  Controllers& controllers_;
  Rumble& rumble_;
  Page& page_;
  // The value each accepted controller last sent under each name, until it leaves.
  std::map<const Controller*, std::map<std::string, float>> sent_;
};

}  // namespace tw
