/*
 * Turns requests to the desktop into plain data: calls append to a vector, bump a counter or store
 * a value, and the test reads these afterwards. Defaults works the other way round, serving values
 * the test put in beforehand.
 */
#pragma once
// Shell services that record what the program asked of them.

#include <map>
#include <optional>
#include <vector>

#include "platform/shell.h"

namespace tw::fake {

struct Shell : tw::Shell {
  std::vector<std::string> lines;
  int terminations = 0;
  std::optional<int> exited;

  void log(const std::string& line) override { lines.push_back(line); }
  void terminate() override { ++terminations; }
  // Returns to the caller, unlike a real process exit, so code after the call still runs; a second
  // call overwrites the status.
  void exit(int status) override { exited = status; }
};

struct Workspace : tw::Workspace {
  std::vector<std::filesystem::path> shown;
  std::function<void(const std::filesystem::path&)> unshown;
  void show(const std::filesystem::path& folder) override { shown.push_back(folder); }
  void whenUnshown(std::function<void(const std::filesystem::path&)> handler) override { unshown = std::move(handler); }
};

struct HotKeys : tw::HotKeys {
  std::vector<HotKeyMode> modes;
  void mode(HotKeyMode m) override { modes.push_back(m); }
};

// Hands out tokens 1, 2, ... and records which are running.
struct Activities : tw::Activities {
  std::vector<std::string> begun;  // the reasons, in order
  std::vector<Token> ended;
  Token next = 1;
  Token begin(const std::string& reason) override {
    begun.push_back(reason);
    // Returns the token before raising it, so begun[0] belongs to token 1 and begun[1] to token 2.
    // A reason is still running while its token is not in ended.
    return next++;
  }
  void end(Token token) override { ended.push_back(token); }
};

struct Cursor : tw::Cursor {
  int hidden = 0;
  void hideUntilMoved() override { ++hidden; }
};

struct Defaults : tw::Defaults {
  std::map<std::string, std::string> values;
  std::optional<std::string> text(const std::string& key) override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace tw::fake
