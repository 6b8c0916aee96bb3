#pragma once

#include "platform/controllers.h"

namespace tw::none {

// No controller library: no controller ever connects.
class Controllers : public tw::Controllers {
 public:
  std::vector<Pad> connected() override { return {}; }
  void onConnect(std::function<void(Pad)>) override {}
  void onDisconnect(std::function<void(Pad)>) override {}
};

}  // namespace tw::none
