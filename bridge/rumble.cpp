#include <algorithm>
#include <cfloat>

#include "app/app.h"
#include "bridge/args.h"

namespace tw {

namespace {

// Numbers past the single-precision range would make the conversion undefined.
float single(double v) { return static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))); }

}  // namespace

void App::rumbleOp(const Message& msg, Reply reply) {
  float left = single(arg<double>(msg, "left").value_or(0));
  float right = single(arg<double>(msg, "right").value_or(0));
  auto ms = arg<double>(msg, "ms").value_or(50);
  rumble->play(left, right, ms, [reply = std::move(reply)](std::string said) mutable {
    reply.value(std::move(said));
  });
}

}  // namespace tw
