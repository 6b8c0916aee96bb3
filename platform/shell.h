#pragma once
// Services of the desktop session around the program.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tw {

struct Shell {
  virtual ~Shell() = default;
  // Writes one line to the system log.
  virtual void log(const std::string& line) = 0;
  // Ends the program through its orderly termination path.
  virtual void terminate() = 0;
  // Ends the process at once with this status, skipping the termination path.
  virtual void exit(int status) = 0;
};

// The desktop's file manager.
struct Workspace {
  virtual ~Workspace() = default;
  // Shows the folder in the file manager; where no program could show it, the handler given to
  // whenUnshown hears of it later, on the main thread.
  virtual void show(const std::filesystem::path& folder) = 0;
  // Sets what is called with a folder that show could not have shown.
  virtual void whenUnshown(std::function<void(const std::filesystem::path&)> unshown) = 0;
};

// Whether the desktop's shortcuts may take the keyboard from the window in front.
enum class HotKeyMode { normal, heldOff };

// The desktop's global shortcuts, held off while a game is played in front.
struct HotKeys {
  virtual ~HotKeys() = default;
  // Holds the desktop's shortcuts off for the window in front, or gives them back.
  virtual void mode(HotKeyMode mode) = 0;
};

// Keeping the display and the system awake.
struct Activities {
  virtual ~Activities() = default;
  using Token = unsigned;
  // Keeps the display on and the system from idle sleep until the activity ends; the token is
  // handed out even where the session offers no way to do so.
  virtual Token begin(const std::string& reason) = 0;
  // Ends the activity, lifting what it held.
  virtual void end(Token token) = 0;
};

// The mouse pointer.
struct Cursor {
  virtual ~Cursor() = default;
  // Hides the pointer over the program's window until the pointer next moves.
  virtual void hideUntilMoved() = 0;
};

// The user's defaults, read afresh on every call.
struct Defaults {
  virtual ~Defaults() = default;
  // The text stored under the key, if any.
  virtual std::optional<std::string> text(const std::string& key) = 0;
};

}  // namespace tw
