/*
 * Gives the program windows without a display. Toolkit makes a Window, the program embeds a Web in
 * it, and both are recorded through raw pointers (last, web) so the test can reach them. Ownership
 * goes to the program, so those pointers are good only while it keeps the objects alive.
 */
#pragma once
// A toolkit whose windows record what they are asked.

#include <optional>
#include <vector>

#include "fakes/web.h"
#include "platform/window.h"

namespace tw::fake {

struct Window : tw::Window {
  WindowOptions wanted;
  std::optional<std::string> fail;  // makes embed fail with this description
  Web* web = nullptr;               // the web view embed made
  WebEvents* events = nullptr;
  std::vector<Size> sizes;
  std::vector<std::string> presented;
  // Set by the test alone: focus() and present() are recorded but do not make the window active.
  bool isActive = true;
  bool fullScreen = false;
  int focused = 0, minimized = 0, closed = 0;
  bool takesEquivalents = false;
  std::vector<KeyEvent> offered, sent;

  explicit Window(WindowOptions s) : wanted(std::move(s)) {}

  Result<std::unique_ptr<tw::Web>> embed(WebEvents& e) override {
    // Leaves events and web null, so a test can tell that nothing was embedded.
    if (fail) return Failure(*fail);
    events = &e;
    auto made = std::make_unique<Web>();
    web = made.get();
    return made;
  }
  void setContentSize(Size size) override { sizes.push_back(size); }
  bool keyEquivalent(const KeyEvent& key) override {
    offered.push_back(key);
    return takesEquivalents;
  }
  void send(const KeyEvent& key) override { sent.push_back(key); }
  bool active() const override { return isActive; }
  void present(const std::string& autosave) override { presented.push_back(autosave); }
  void focus() override { ++focused; }
  void toggleFullScreen() override { fullScreen = !fullScreen; }
  void minimize() override { ++minimized; }
  void close() override { ++closed; }
};

struct Toolkit : tw::Toolkit {
  std::optional<Size> space = Size{1920, 1055};
  std::optional<std::string> failEmbed;
  std::optional<std::string> gl = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
  int probes = 0;
  Window* last = nullptr;

  std::optional<Size> room() override { return space; }
  std::optional<std::string> renderer() override {
    // Counted on each call, so a test can see whether the program asks again or reuses the first
    // answer.
    ++probes;
    return gl;
  }
  std::unique_ptr<tw::Window> window(const WindowOptions& wanted) override {
    auto made = std::make_unique<Window>(wanted);
    // Copied when the window is made, so failEmbed has to be set before then; for an existing
    // window, set its own fail.
    made->fail = failEmbed;
    last = made.get();
    return made;
  }
};

}  // namespace tw::fake
