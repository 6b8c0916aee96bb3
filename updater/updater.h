#pragma once
// The program's own update framework: it checks the feed and tells the user, and leaves
// installing to the package manager that put the program on the system.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/queue.h"
#include "platform/updates.h"
#include "updater/feed.h"
#include "updater/fetch.h"

namespace tw::updates {

// What the user chose when told of a newer version. Closing the dialog is choosing later.
enum class Choice { later, skip, get };

// A newer version, as the user is told of it.
struct Offer {
  Item item;
  std::string version;  // the item's, as people read it
  std::string ours;     // likewise
  bool critical = false;  // a critical update cannot be skipped
  std::string notes;      // the release notes as Pango markup; empty for none
  std::string page;       // the web page "get" opens; empty for none
  bool download = false;  // "get" downloads the signed file instead, and hands it to the desktop
};

// What the user is shown. The callbacks run at most once, on the main thread; the updater may be
// gone by then, and they then do nothing.
struct Prompt {
  virtual ~Prompt() = default;
  // A check the user asked for has begun; cancel calls it off. What the check ends with takes
  // its place.
  virtual void checking(std::move_only_function<void()> cancel) = 0;
  // Nothing in the feed is newer than our version.
  virtual void upToDate(const std::string& ours) = 0;
  // A newer version; the choice comes back through chosen.
  virtual void available(const Offer& offer, std::move_only_function<void(Choice)> chosen) = 0;
  // The check could not be done; the message says why in plain words.
  virtual void failed(const std::string& message) = 0;
  // Asks once whether to check automatically from now on.
  virtual void ask(std::move_only_function<void(bool)> answer) = 0;
  // A download has begun; cancel stops it, and after it nothing more of that download is shown.
  // Closing what shows the download only hides its progress: the download goes on.
  virtual void downloading(std::move_only_function<void()> cancel) = 0;
  // How much of a download has arrived, in bytes; never while the user is busy.
  virtual void progress(std::uint64_t got, std::uint64_t total) = 0;
  // The end of a download: the checked and saved file, for the desktop to open, or why not. Held
  // while the user is busy.
  virtual void downloaded(Result<std::filesystem::path> file) = 0;
};

struct Options {
  std::string version;  // the program's own, as people read it
  std::string build;    // the program's build number; empty for none
  std::string feed;     // built into the program; empty for none
  std::string key;      // the Ed25519 public key (base64) that signs downloads; empty for none
  Limits limits;
  double poll = 2;      // seconds between looks whether a held result may be shown
  unsigned stall = 30;  // seconds a download may go without a byte before it is given up
};

class Framework : public UpdateFramework {
 public:
  Framework(Options options, Prompt& prompt, Queue& queue)
      : options_(std::move(options)), prompt_(prompt), queue_(queue) {}

  std::unique_ptr<UpdateController> controller(bool start, UpdaterDelegate& delegate) override;

 private:
  Options options_;
  Prompt& prompt_;
  Queue& queue_;
};

}  // namespace tw::updates
