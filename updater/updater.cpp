#include "updater/updater.h"

#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <utility>

#include "platform/glib/own.h"
#include "updater/download.h"
#include "updater/fetch.h"
#include "updater/notes.h"
#include "updater/schedule.h"
#include "updater/store.h"

namespace tw::updates {

namespace {

constexpr guint kTimeout = 30;  // seconds a silent server may hold a check up
constexpr unsigned kDownloadSeconds = 30 * 60;

std::int64_t now() { return g_get_real_time() / G_USEC_PER_SEC; }

Ours ours(const Options& options) {
  auto version = Version::parse(options.version).value_or(Version{options.version, {}});
  return {std::move(version), Version::parse(options.build)};
}

// The item's publication date, as RSS writes it (RFC 822), in seconds since 1970.
std::optional<std::int64_t> published(const std::string& date) {
  auto when = glib::own(soup_date_time_new_from_http_string(date.c_str()));
  if (!when) return std::nullopt;
  return g_date_time_to_unix(when.get());
}

Offer offer(Item item, const Ours& ours, std::string notes, const std::string& key) {
  Offer o;
  o.version = item.shown().text;
  o.ours = ours.version.text;
  o.critical = critical(item, ours);
  o.notes = std::move(notes);
  const auto* url = item.enclosure ? &item.enclosure->url : nullptr;
  o.page = webAddress(item.link) ? item.link : webAddress(item.notesLink) ? item.notesLink
           : url && webAddress(*url) ? *url : std::string();
  o.download = item.enclosure && !item.informational && downloadable(*item.enclosure, key);
  o.item = std::move(item);
  return o;
}

// A callback that does nothing once its owner, who holds the other end of alive, is gone.
template <class F>
auto guarded(const std::shared_ptr<int>& alive, F f) {
  return [alive = std::weak_ptr<int>(alive), f = std::move(f)](auto... args) mutable {
    if (alive.lock()) f(args...);
  };
}

class Controller : public UpdateController, public Updater {
 public:
  Controller(const Options& options, Prompt& prompt, Queue& queue, UpdaterDelegate& delegate)
      : queue_(queue),
        ours_(updates::ours(options)),
        feed_(options.feed),
        key_(options.key),
        limits_(options.limits),
        poll_(options.poll),
        stall_(options.stall),
        prompt_(prompt),
        delegate_(delegate),
        session_(soup_session_new()),
        cancellable_(g_cancellable_new()) {
    soup_session_set_timeout(session_.get(), kTimeout);
    soup_session_set_user_agent(session_.get(), ("Tiltwick/" + ours_.version.text).c_str());
  }

  ~Controller() override {
    queue_.cancel(timer_);
    queue_.cancel(holding_);
    g_cancellable_cancel(cancellable_.get());
    if (download_) g_cancellable_cancel(download_.get());
    if (checking_) g_cancellable_cancel(checking_.get());
  }

  // The first start never checks; the second asks whether to, once, unless the user has chosen.
  void start() {
    started_ = true;
    last_ = lastCheck();
    auto starts = countStart();
    arm();
    if (automaticChecks() || starts < 2 || location().empty()) return;
    // Asked once start-up is over, so that the question opens over the program's window.
    queue_.post(guarded(alive_, [this] {
      present(false, [this] {
        prompt_.ask(guarded(alive_, [this](bool yes) { setAutomaticallyChecks(yes); }));
      });
    }));
  }

  // The sender only says which menu item asked; the dialog goes with the active window.
  void checkForUpdates(MenuItem*) override { check(true); }
  Updater& updater() override { return *this; }

  bool automaticallyChecks() override { return automaticChecks().value_or(false); }
  void setAutomaticallyChecks(bool on) override {
    setAutomaticChecks(on);
    if (started_) arm();
  }
  bool canCheck() override { return !running_ && hasFeed(); }
  bool hasFeed() override { return !location().empty(); }

 private:
  std::string location() { return delegate_.feedLocation(*this).value_or(feed_); }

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

  // What the user asked for is shown at once; what came unasked waits while they are busy.
  void present(bool interactive, Task show) {
    queue_.cancel(std::exchange(holding_, 0));
    held_.reset();
    if (interactive || !delegate_.busy(*this)) return show();
    held_ = std::move(show);
    hold();
  }

  void hold() {
    holding_ = queue_.after(poll_, [this] {
      holding_ = 0;
      if (delegate_.busy(*this)) return hold();
      auto show = std::move(*held_);
      held_.reset();
      show();
    });
  }

  void check(bool interactive) {
    // Asking while a background check runs makes that check report to the user.
    interactive_ = interactive_ || interactive;
    if (running_ && !download_ && interactive) showChecking();
    if (running_) return;
    last_ = now();
    setLastCheck(*last_);
    auto location = this->location();
    if (location.empty()) return report(Failure("No update feed is set, so there is nothing to check."));
    running_ = true;
    checking_ = glib::own(g_cancellable_new());
    if (interactive) showChecking();
    reading_.emplace();
    fetch(session_.get(), location, checking_.get(), queue_, limits_,
          [this](std::string_view piece) { reading_->add(piece); },
          [this, location](Result<void> fetched) {
      auto found = fetched ? newer(forUs(reading_->items()), ours_) : Failure(fetched.error());
      reading_.reset();
      if (!fetched) return report(Failure(fetched.error()));
      if (!found)
        return report(Failure("The update feed at " + location + " could not be read: " +
                              found.error() + "."));
      if (!*found) return report({});
      consider(std::move(**found));
    });
  }

  // The items of our channels that their rollouts have reached.
  Result<std::vector<Item>> forUs(Result<std::vector<Item>> items) {
    if (!items) return items;
    auto chosen = channels();
    Rollout rollout{rolloutGroup(), now(), interactive_};
    std::erase_if(*items, [&](const Item& i) {
      return !eligible(i, chosen, published(i.date), rollout, critical(i, ours_));
    });
    return items;
  }

  void showChecking() {
    prompt_.checking(guarded(alive_, [this] { cancelCheck(); }));
  }

  // The check's fetches are called off and never heard of again; another may start at once.
  void cancelCheck() {
    if (!checking_ || !running_ || download_) return;
    g_cancellable_cancel(checking_.get());
    checking_.reset();
    reading_.reset();
    running_ = false;
    interactive_ = false;
  }

  void report(Result<void> outcome) {
    running_ = false;
    bool interactive = std::exchange(interactive_, false);
    if (!interactive) return;
    if (!outcome) return prompt_.failed(outcome.error());
    prompt_.upToDate(ours_.version.text);
  }

  // A newer item: offered unless it came unasked and the user skipped it, with its notes.
  void consider(Item item) {
    bool interactive = interactive_;
    auto skip = skipped();
    if (!interactive && skip && item.release() <= *skip && !critical(item, ours_))
      return report({});
    if (!item.notes.empty() || !webAddress(item.notesLink)) {
      auto notes = item.plainNotes ? plainNotes(item.notes) : htmlNotes(item.notes);
      return tell(std::move(item), std::move(notes));
    }
    // The notes' page is fetched as the feed is, and shown as text; without it the offer stands.
    auto link = item.notesLink;
    auto body = std::make_shared<std::string>();
    fetch(session_.get(), link, checking_.get(), queue_, limits_,
          [body](std::string_view piece) { body->append(piece); },
          [this, body, item = std::move(item)](Result<void> fetched) mutable {
      auto notes = !fetched ? std::string()
                   : item.notesLink.ends_with(".txt") ? plainNotes(*body) : htmlNotes(*body);
      tell(std::move(item), std::move(notes));
    });
  }

  void tell(Item item, std::string notes) {
    running_ = false;
    bool interactive = std::exchange(interactive_, false);
    auto o = std::make_shared<Offer>(offer(std::move(item), ours_, std::move(notes), key_));
    present(interactive, [this, o] {
      prompt_.available(*o, guarded(alive_, [this, o](Choice choice) { chose(*o, choice); }));
    });
  }

  void chose(const Offer& o, Choice choice) {
    if (choice == Choice::skip && !o.critical) setSkipped(o.item.release());
    if (choice != Choice::get || !o.download || running_) return;
    running_ = true;
    download_ = glib::own(g_cancellable_new());
    prompt_.downloading(guarded(alive_, [this] { cancelDownload(); }));
    download(session_.get(), *o.item.enclosure, key_, downloads(), download_.get(), queue_, kDownloadSeconds,
             stall_, [this](std::uint64_t got, std::uint64_t total) {
               if (!delegate_.busy(*this)) prompt_.progress(got, total);
             },
             [this](Result<std::filesystem::path> file) {
      running_ = false;
      download_.reset();
      present(false, [this, file = std::move(file)]() mutable { prompt_.downloaded(std::move(file)); });
    });
  }

  // Neither the download's pieces nor its end are heard of again; the check can run anew.
  void cancelDownload() {
    if (!download_) return;
    g_cancellable_cancel(download_.get());
    download_.reset();
    running_ = false;
  }

  static std::filesystem::path downloads() {
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return folder ? std::filesystem::path(folder) : std::filesystem::path(g_get_home_dir()) / "Downloads";
  }

  Queue& queue_;
  Ours ours_;
  std::string feed_;
  std::string key_;  // the build's; nothing the user's defaults say changes it
  Limits limits_;
  double poll_;
  unsigned stall_;
  Prompt& prompt_;
  UpdaterDelegate& delegate_;
  glib::Own<SoupSession> session_;
  glib::Own<GCancellable> cancellable_;
  glib::Own<GCancellable> checking_;  // the check under way's, which the user may cancel
  glib::Own<GCancellable> download_;  // the download under way's, which the user may cancel
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::optional<FeedReader> reading_;  // the feed of the check under way
  std::optional<Task> held_;           // what a scheduled check found, waiting for the user
  Ticket holding_ = 0;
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
