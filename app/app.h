#pragma once
// The application object: owns the window and the web view, answers the page, runs start-up.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controllers.h"
#include "platform/files.h"
#include "platform/queue.h"
#include "platform/shell.h"
#include "platform/value.h"
#include "platform/web.h"
#include "platform/window.h"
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

// The window's content size for the primary monitor's work area.
Size contentSize(const std::optional<Rect>& visible, bool testing);

struct Ports {
  Toolkit& toolkit;
  Queue& queue;
  Shell& shell;
  Defaults& defaults;
  Files& files;
  Serial& rumbleQueue;
  Controllers& controllers;
};

class App : public AppEvents, public WebEvents {
 public:
  static constexpr const char* feedOverrideKey = "UpdateFeedOverride";

  App(Ports ports, const std::vector<std::string>& args, const std::filesystem::path& cwd,
      std::filesystem::path resources);

  std::optional<Testing> testing;
  Files& files;
  std::shared_ptr<Rumble> rumble;
  std::unique_ptr<Window> window;
  std::unique_ptr<Web> web;
  bool ready = false;
  std::vector<std::filesystem::path> waiting;

  // Start-up, once launching has finished.
  void launched() override;

  // Page readiness and navigation.
  void finished() override;
  bool decide(const std::string& location) override;
  void terminated() override;
  void js(const std::string& script);

  // The bridge.
  void message(const Value& body, Reply reply) override;
  void rumbleOp(const Value& msg, Reply reply);

  // Game controllers.
  void connect(const Pad& controller);

  // Table files handed over by the desktop.
  void open(const std::filesystem::path& file);

  // Self-test mode.
  void runTest(const std::filesystem::path& script);
  void testOp(const std::string& op, const Value& msg, Reply reply);

 private:
  void forward(const Pad& controller, const std::string& name, float value);

  Ports ports_;
  std::filesystem::path resources_;
};

}  // namespace tw
