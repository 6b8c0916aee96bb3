#pragma once
// The application object: owns the window and the web view, answers the page, runs start-up.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "storage/folder.h"
#include "rumble/rumble.h"

namespace tw {

struct Testing {
  std::filesystem::path script;
  std::filesystem::path out;
  bool operator==(const Testing&) const = default;
};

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
  Watcher& watcher;
};

class App : public AppEvents, public WebEvents, public UpdaterDelegate, public MenuEvents {
 public:
  static constexpr const char* feedOverrideKey = "UpdateFeedOverride";

  App(Ports ports, const std::vector<std::string>& args, const std::filesystem::path& cwd,
      std::filesystem::path resources);

  std::optional<Testing> testing;
  Files& files;
  Folder tables;
  Folder support;
  Folder settings;  // the settings file in the support folder
  std::shared_ptr<Rumble> rumble;
  std::unique_ptr<UpdateController> updates;
  std::unique_ptr<Window> window;
  std::unique_ptr<Web> web;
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
  void js(const std::string& script);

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
  void remove(const Message& msg, Reply reply);
  void reveal(const Message& msg, Reply reply);
  void getSettings(const Message& msg, Reply reply);
  void setSettings(const Message& msg, Reply reply);
  void play(const Message& msg, Reply reply);  // "playing"
  void full(const Message& msg, Reply reply);
  void quit(const Message& msg, Reply reply);
  void rumbleOp(const Message& msg, Reply reply);

  // Game controllers.
  void connect(const Pad& controller);
  void disconnect(const Pad& controller);
  void announce();

  // Table files handed over by the desktop.
  void opened(const std::vector<std::filesystem::path>& files) override;
  void open(const std::filesystem::path& file);

  // Update checks.
  void checkForUpdates(MenuItem* sender);
  void toggleAutoUpdates(MenuItem* sender);
  bool validateMenuItem(MenuItem& item) override;
  std::optional<std::string> feedLocation(Updater& updater) override;
  bool busy(Updater& updater) override;

  // Self-test mode.
  void runTest(const std::filesystem::path& script);
  void testOp(const std::string& op, const Message& msg, Reply reply);

 private:
  std::filesystem::path locateSupport();
  std::filesystem::path locateTables();
  bool inLibrary(const std::filesystem::path& file);
  // Saves the text as the table file, replacing one only when told to.
  void store(const std::filesystem::path& target, const Text& json, bool over, Reply reply);
  Result<void> keepUnreadable(const std::filesystem::path& file);
  void watchTables(const std::filesystem::path& folder);
  std::filesystem::path freeName(const std::filesystem::path& file);
  void key(const Message& msg, Reply reply);
  void resize(const Message& msg, Reply reply);
  void forward(const Pad& controller, const std::string& name, float value);
  // Whether a controller with the extended profile is connected.
  bool accepted();

  Ports ports_;
  std::optional<std::size_t> settingsWritten_;  // a hash of the settings text last written
  std::unique_ptr<Watch> watch_;  // on the tables folder, from the first "list"
  bool changing_ = false;         // a change to the tables folder waits to be told
  std::filesystem::path cwd_;
  std::filesystem::path resources_;
  // The value each accepted controller last sent under each name, until it leaves.
  std::map<const Controller*, std::map<std::string, float>> sent_;
};

}  // namespace tw
