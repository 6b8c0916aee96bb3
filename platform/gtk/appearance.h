#pragma once

#include <gio/gio.h>

namespace tw::gtk {

// The desktop's light or dark preference, the settings portal's "color-scheme", followed by the
// window's own parts as it changes; WebKit tells the page the same through prefers-color-scheme.
// With no preference, or no portal, GTK's own settings stand.
class Appearance {
 public:
  explicit Appearance(GDBusConnection* bus);  // none: nothing is followed
  ~Appearance();
  Appearance(const Appearance&) = delete;
  Appearance& operator=(const Appearance&) = delete;

  // Shows the scheme the portal gives: 1 dark, 2 light, anything else as GTK's settings say.
  void follow(guint32 scheme);

 private:
  struct Hooks;

  GDBusConnection* bus_;
  GCancellable* cancel_;
  guint signal_ = 0;
  gboolean own_ = FALSE;  // GTK's own setting, for "no preference"
};

}  // namespace tw::gtk
