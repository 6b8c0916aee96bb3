#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/appearance.h"
#include "platform/queue.h"
#include "platform/window.h"

namespace tw::gtk {

// Whether the window is the one in front. On X11: it has the keyboard focus and, where the
// window manager names an active window, it is that one (a keyboard grab keeps the focus with
// the window while the user switches away, so the focus alone does not tell). On Wayland: the
// compositor has activated it.
bool frontmost(GtkWindow* window);

// GTK windows for the running GtkApplication; offscreen ones are kept out of the application.
// From the first window on, their own parts are light or dark as the desktop prefers.
class Toolkit : public tw::Toolkit {
 public:
  Toolkit(GtkApplication* app, Queue& queue) : app_(app), queue_(queue) {}
  std::optional<Size> room() override;
  std::optional<std::string> renderer() override;
  std::unique_ptr<Window> window(const WindowOptions& wanted) override;

 private:
  GtkApplication* app_;
  Queue& queue_;
  std::unique_ptr<Appearance> appearance_;
};

}  // namespace tw::gtk
