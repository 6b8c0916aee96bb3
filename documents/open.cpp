#include "app/app.h"

namespace tw {

void App::open(const std::filesystem::path& file) {
  if (!ready) return waiting.push_back(file);
}

}  // namespace tw
