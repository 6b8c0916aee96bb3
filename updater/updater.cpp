#include "updater/updater.h"

#include <libsoup/soup.h>

#include <optional>
#include <utility>

#include "platform/glib/own.h"
#include "updater/fetch.h"
#include "updater/schedule.h"
#include "updater/store.h"

namespace tw::updates {

namespace {

constexpr guint kTimeout = 30;  // seconds a silent server may hold a check up

std::int64_t now() { return g_get_real_time() / G_USEC_PER_SEC; }

class Controller : public UpdateController, public Updater {
 public:
  Controller(const Options& options, Prompt& prompt, Queue& queue, UpdaterDelegate& delegate)
      : queue_(queue),
        ours_(Version::parse(options.version).value_or(Version{options.version, {}})),
        feed_(options.feed),
        limits_(options.limits),
        prompt_(prompt),
        delegate_(delegate),
        session_(soup_session_new()),
        cancellable_(g_cancellable_new()) {
    soup_session_set_timeout(session_.get(), kTimeout);
    soup_session_set_user_agent(session_.get(), ("Tiltwick/" + ours_.text).c_str());
  }

  ~Controller() override {
    queue_.cancel(timer_);
    g_cancellable_cancel(cancellable_.get());
  }

  void start() {
    started_ = true;
    last_ = lastCheck();
    arm();
  }

  // The sender only says which menu item asked; the dialog goes with the active window.
  void checkForUpdates(MenuItem*) override { check(true); }
  Updater& updater() override { return *this; }

  bool automaticallyChecks() override { return automaticChecks(); }
  void setAutomaticallyChecks(bool on) override {
    setAutomaticChecks(on);
    if (started_) arm();
  }
  bool canCheck() override { return !running_; }

 private:
  // Wakes when the next automatic check is due; while they are off, looks again a day later.
  void arm() {
    queue_.cancel(timer_);
    auto wait = automaticallyChecks() ? untilDue(last_, now()) : kDay;
    timer_ = queue_.after(double(wait), [this] { fire(); });
  }

  void fire() {
    timer_ = 0;
    if (automaticallyChecks() && untilDue(last_, now()) == 0) check(false);
    arm();
  }

  void check(bool interactive) {
    // Asking while a background check runs makes that check report to the user.
    interactive_ = interactive_ || interactive;
    if (running_) return;
    last_ = now();
    setLastCheck(*last_);
    auto location = delegate_.feedLocation(*this).value_or(feed_);
    if (location.empty()) return report(Failure("No update feed is set, so there is nothing to check."));
    running_ = true;
    reading_.emplace();
    fetch(session_.get(), location, cancellable_.get(), queue_, limits_,
          [this](std::string_view piece) { reading_->add(piece); },
          [this, location](Result<void> fetched) {
      running_ = false;
      auto found = fetched ? newer(reading_->items(), ours_) : Failure(fetched.error());
      reading_.reset();
      if (!fetched) return report(found);
      if (!found)
        return report(Failure("The update feed at " + location + " could not be read: " +
                              found.error() + "."));
      report(*found);
    });
  }

  void report(Result<std::optional<Item>> outcome) {
    bool interactive = std::exchange(interactive_, false);
    if (!outcome) {
      if (interactive) prompt_.failed(outcome.error());
    } else if (*outcome) {
      prompt_.available(**outcome, ours_.text);
    } else if (interactive) {
      prompt_.upToDate(ours_.text);
    }
  }

  Queue& queue_;
  Version ours_;
  std::string feed_;
  Limits limits_;
  Prompt& prompt_;
  UpdaterDelegate& delegate_;
  glib::Own<SoupSession> session_;
  glib::Own<GCancellable> cancellable_;
  std::optional<FeedReader> reading_;  // the feed of the check under way
  Ticket timer_ = 0;
  bool started_ = false;
  bool running_ = false;
  bool interactive_ = false;
  std::optional<std::int64_t> last_;
};

}  // namespace

std::unique_ptr<UpdateController> Framework::controller(bool start, UpdaterDelegate& delegate) {
  auto made = std::make_unique<Controller>(options_, prompt_, queue_, delegate);
  if (start) made->start();
  return made;
}

}  // namespace tw::updates
