#include "app/app.h"

namespace tw {

void App::testOp(const std::string& op, const Value&, Reply reply) {
  reply.error("unknown: " + op);
}

}  // namespace tw
