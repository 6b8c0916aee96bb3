/*
 * Carries out the commands of a self-test run: opening a path, sending a key event, resizing the
 * window and saving a picture of the page. op picks the handler by name, and an argument that
 * fails its check is answered with an error. The reply is moved into whichever callback gives the
 * answer: a timer on the queue after a key or a plain resize, or the snapshot's completion once
 * the picture is written.
 */
#include <cmath>
#include <limits>

#include "app/app.h"
#include "bridge/args.h"
#include "platform/text.h"
#include "storage/names.h"

namespace tw {

namespace {

constexpr double kKeyDelay = 0.03;
constexpr double kResizeDelay = 0.2;
constexpr double kLargest = 16384;  // beyond what any display or texture takes

// A whole number in [0, most], or nothing.
std::optional<std::uint64_t> whole(std::optional<double> n, double most) {
  // The negated range test also turns away NaN, which fails both comparisons; trunc then rejects
  // fractions, so 3 passes and 3.5 does not. The range check has to come before the cast, which is
  // undefined for values that do not fit.
  if (!n || !(*n >= 0 && *n <= most) || std::trunc(*n) != *n) return std::nullopt;
  return static_cast<std::uint64_t>(*n);
}

}  // namespace

void SelfTest::op(const std::string& op, const Message& msg, Reply reply) {
  if (op == "open") {
    auto path = arg<std::string>(msg, "path");
    if (!path) return reply.error("open: \"path\" must be a string");
    // A relative path is taken from cwd_, while an absolute one replaces it.
    app_.open(cwd_ / *path);
    return reply.value(true);
  }
  if (op == "key") return key(msg, std::move(reply));
  // Any name other than "open" and "key" ends up here unchecked.
  resize(msg, std::move(reply));
}

void SelfTest::key(const Message& msg, Reply reply) {
  auto code = whole(arg<double>(msg, "code"), 0xFFFF);
  if (!code) return reply.error("key: \"code\" must be a whole number from 0 to 65535");
  auto down = arg<bool>(msg, "down");
  if (!down) return reply.error("key: \"down\" must be true or false");
  std::uint64_t flags = 0;
  if (auto number = arg<double>(msg, "flags")) {
    // The limit is 2^53, up to which a double holds every whole number exactly, so no flag bit is
    // lost to rounding.
    auto given = whole(number, 9007199254740992.0);
    if (!given) return reply.error("key: \"flags\" must be a whole number of 0 or more");
    flags = *given;
  }
  using Kind = KeyEvent::Kind;
  // "modifier" wins over "down", although "down" must be given either way.
  KeyEvent event{arg<bool>(msg, "modifier").value_or(false) ? Kind::modifier
                 : *down                                    ? Kind::down
                                                            : Kind::up,
                 static_cast<std::uint16_t>(*code), arg<std::string>(msg, "ch").value_or(""), flags};
  if (auto& window = app_.window) {
    // Accelerators act on the press alone, as a real keyboard's do.
    bool taken = (flags & KeyEvent::command) && event.kind == Kind::down && window->keyEquivalent(event);
    if (!taken) window->send(event);
  }
  queue_.after(kKeyDelay, [reply = std::move(reply)]() mutable { reply.value(true); });
}

void SelfTest::resize(const Message& msg, Reply reply) {
  auto w = arg<double>(msg, "w"), h = arg<double>(msg, "h");
  // With either size absent the window keeps its size, so a request with only a name just takes a
  // picture.
  if (w && h) {
    auto size = [](double v) { return v >= 1 && v <= kLargest; };
    if (!size(*w) || !size(*h))
      return reply.error("\"w\" and \"h\" must be sizes from 1 to " + std::to_string(int(kLargest)));
    if (app_.window) app_.window->setContentSize({*w, *h});
  }
  auto name = arg<std::string>(msg, "name");
  if (!name) {
    queue_.after(kResizeDelay, [reply = std::move(reply)]() mutable { reply.value(true); });
    return;
  }
  if (!plainName(*name))  // the snapshot stays inside the output folder
    return reply.error("the snapshot name must be a plain file name, not \"" + shortened(*name) + "\"");
  if (!app_.web) return reply.error("there is no page to take a picture of");
  // The callback uses this object's files_, so the object must still exist when the picture
  // arrives.
  app_.web->snapshot([this, file = paths_.out / *name, reply = std::move(reply)](Result<std::string> png) mutable {
    if (!png) return reply.error(png.error());
    if (auto written = files_.write(file, *png); !written) return reply.error(written.error());
    reply.value(true);
  });
}

}  // namespace tw
