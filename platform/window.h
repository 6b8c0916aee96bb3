#pragma once
// The one window and the screen it goes on.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/value.h"
#include "platform/web.h"

namespace tw {

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Color {
  double red = 0, green = 0, blue = 0, alpha = 1;
};

// A key event as page authors' scripts describe it: macOS virtual key codes and modifier bits.
struct KeyEvent {
  enum class Kind { down, up, modifier };
  Kind kind = Kind::down;
  std::uint16_t code = 0;
  std::string characters;
  std::uint64_t flags = 0;

  static constexpr std::uint64_t shift = 1 << 17, control = 1 << 18, option = 1 << 19,
                                 command = 1 << 20;
};

// What a new window is made with.
struct WindowOptions {
  Size content;
  Size minimum;
  std::string title;
  Color background;
  bool offscreen = false;  // rendered but never on screen
};

struct Window {
  virtual ~Window() = default;
  // Creates the web view as the window's content, showing the window's background colour under
  // the page, and gives it the keyboard focus.
  virtual Result<std::unique_ptr<Web>> embed(WebEvents& events) = 0;
  // Sets the size of the window's content area in points.
  virtual void setContentSize(Size size) = 0;
  // Offers the key to the window's key equivalents first; true when one of them took it.
  virtual bool keyEquivalent(const KeyEvent& key) = 0;
  // Delivers the key to the window as if it had been typed.
  virtual void send(const KeyEvent& key) = 0;
  // Whether the window is the active one, the one that takes the keyboard.
  virtual bool active() const = 0;
  // Centres the window, lets a frame saved under the name replace that, and shows it in front.
  virtual void present(const std::string& autosave) = 0;
  // Gives the web view the keyboard focus.
  virtual void focus() = 0;
  // Enters full screen when the window is windowed and leaves it when it is full screen.
  virtual void toggleFullScreen() = 0;
  // Minimises the window.
  virtual void minimize() = 0;
  // Closes the window as its close button does.
  virtual void close() = 0;
};

struct Toolkit {
  virtual ~Toolkit() = default;
  // The room the window's content has on the primary monitor (as frame::room decides), if there
  // is a monitor.
  virtual std::optional<Size> room() = 0;
  // The GL renderer the session offers the web view, as GL_RENDERER names it; none when no GL
  // context can be made.
  virtual std::optional<std::string> renderer() = 0;
  // Creates the window, light or dark as the desktop prefers, not yet shown.
  virtual std::unique_ptr<Window> window(const WindowOptions& wanted) = 0;
};

}  // namespace tw
