#pragma once

#include <gtk/gtk.h>

#include "platform/window.h"

namespace tw::gtk {

// GTK windows for the running GtkApplication; offscreen ones are kept out of the application.
class Toolkit : public tw::Toolkit {
 public:
  explicit Toolkit(GtkApplication* app) : app_(app) {}
  std::optional<Rect> workArea() override;
  std::unique_ptr<Window> window(const WindowSpec& spec) override;

 private:
  GtkApplication* app_;
};

}  // namespace tw::gtk
