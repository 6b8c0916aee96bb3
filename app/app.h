#pragma once
// The application object: owns the window and the web view, answers the page, runs start-up.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/library.h"
#include "bridge/page.h"
#include "bridge/settings.h"
#include "controllers/pads.h"
#include "platform/application.h"
#include "platform/controllers.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/shell.h"
#include "platform/updates.h"
#include "platform/value.h"
#include "platform/watch.h"
#include "platform/web.h"
#include "platform/window.h"
#include "rumble/rumble.h"
#include "selftest/selftest.h"
#include "storage/folder.h"

namespace tw {

// Self-test mode from the command line: the two arguments after the first "--selftest".
std::optional<Testing> parseTesting(const std::vector<std::string>& args,
                                    const std::filesystem::path& cwd);

// The arguments the application sees, the files to open: "--selftest" and what belongs to it
// are the program's own, also when too few arguments follow it; a later "--selftest" is not looked
// at and goes with its arguments too.
std::vector<std::string> withoutSelfTest(std::vector<std::string> args);

// The first argument that looks like an option, none being known besides "--selftest"; the
// arguments are those withoutSelfTest left, and "--" ends the options.
std::optional<std::string> unknownOption(const std::vector<std::string>& args);

// The window's first content size: the page's own size, scaled down to the room the monitor has
// for it where that is smaller.
Size contentSize(const std::optional<Size>& room, bool testing);

struct Ports {
  Toolkit& toolkit;
  Queue& queue;
  Shell& shell;
  Defaults& defaults;
  Files& files;
  Workspace& workspace;
  UpdateFramework& framework;
  HotKeys& hotKeys;
  Activities& activities;
  Cursor& cursor;
  MenuBar& menuBar;
  Serial& rumbleQueue;
  Controllers& controllers;
  Serial& library;  // off the main loop: reading the tables folder
  Serial& names;    // off the main loop, never behind a listing: a new name's other spellings
  Watcher& watcher;
};

class App : public AppEvents, public WebEvents, public UpdaterDelegate, public MenuEvents {
 public:
  static constexpr const char* feedOverrideKey = "UpdateFeedOverride";

  App(Ports ports, const std::vector<std::string>& args, const std::filesystem::path& cwd,
      std::filesystem::path resources);

  Files& files;
  Folder tables;
  Folder support;
  Folder settings;  // the settings file in the support folder
  std::shared_ptr<Rumble> rumble;
  std::unique_ptr<UpdateController> updates;
  std::unique_ptr<Window> window;
  std::unique_ptr<Web> web;
  Page page{web};
  Library library;
  Pads pads;
  Settings settingsStore;
  std::unique_ptr<SelfTest> selfTest;  // in a self-test run alone
  bool ready = false;
  std::vector<std::filesystem::path> waiting;
  bool playing = false;
  std::optional<Activities::Token> awake;

  // Start-up, once launching has finished.
  void launched() override;

  // Activation, the desktop's hot keys and termination.
  void becameActive() override;
  void resignedActive() override;
  void willTerminate() override;
  void shortcuts();

  // The main menu and where its actions go.
  void menus();
  void perform(Action action) override;

  // Page readiness and navigation.
  void finished() override;
  bool decide(const std::string& location) override;
  void terminated() override;

  // The location of the table file for a name the page sent, or nothing for an unusable name.
  std::optional<std::filesystem::path> fileURL(const std::string& name);

  // The entry of the tables folder that a file name "list" gave stands for, or nothing for a
  // name that is not such a file name.
  std::optional<std::filesystem::path> entryNamed(const std::string& name);

  // The bridge and its commands.
  void message(const Message& body, Reply reply) override;
  void fetched(const std::string& address, Reply reply) override;
  static bool pageScript(const std::string& address);
  void script(const std::string& address, Reply reply);  // one of the page's own scripts
  void list(const Message& msg, Reply reply);
  void list(bool text, Reply reply);
  void save(const Message& msg, Reply reply);
  // Saves whose look-up is still under way, done now; at the end of the run.
  void finishSaves();
  void remove(const Message& msg, Reply reply);
  void reveal(const Message& msg, Reply reply);
  void play(const Message& msg, Reply reply);  // "playing"
  void full(const Message& msg, Reply reply);
  void quit(const Message& msg, Reply reply);
  void language(const Message& msg, Reply reply);
  void keys(const Message& msg, Reply reply);
  void rumbleOp(const Message& msg, Reply reply);

  // Table files handed over by the desktop.
  void opened(const std::vector<std::filesystem::path>& files) override;
  void open(const std::filesystem::path& file);

  // Update checks.
  void checkForUpdates(MenuItem* sender);
  void toggleAutoUpdates(MenuItem* sender);
  bool validateMenuItem(MenuItem& item) override;
  std::optional<std::string> feedLocation(Updater& updater) override;
  bool busy(Updater& updater) override;

 private:
  std::filesystem::path locateSupport();
  std::filesystem::path locateTables();
  // The folders of a run that is no self-test, carried over from former names the first time.
  std::filesystem::path carriedSupport();
  std::filesystem::path carriedTables();
  bool inLibrary(const std::filesystem::path& file);
  // Saves the text as the table file, replacing one only when told to.
  void store(const std::filesystem::path& target, const Text& json, bool over, Reply reply);
  std::filesystem::path freeName(const std::filesystem::path& file);
  // A save waiting for its look-up.
  struct Saving {
    std::filesystem::path target;
    Text json;
    bool over;
    Reply reply;
  };
  void saved(std::uint64_t id, const std::filesystem::path& found);
  std::map<std::uint64_t, Saving> saving_;
  std::uint64_t lastSave_ = 0;

  Ports ports_;
  std::filesystem::path resources_;
};

}  // namespace tw
