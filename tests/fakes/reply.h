#pragma once
// Replies collected for inspection.

#include <vector>

#include "platform/value.h"

namespace tw::fake {

struct Replies {
  std::vector<Result<Value>> got;
  Reply make() {
    return Reply([this](Result<Value> r) { got.push_back(std::move(r)); });
  }
};

}  // namespace tw::fake
