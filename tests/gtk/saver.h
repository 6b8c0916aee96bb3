#pragma once
// A screen saver service on the tests' session bus that hands out cookies and records calls.

#include <gio/gio.h>

#include <string>
#include <vector>

namespace tw::gtktest {

class Saver {
 public:
  Saver();
  ~Saver();

  std::vector<std::string> calls;  // "Inhibit Tiltwick, Playing pinball", "UnInhibit 7"

 private:
  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* args, GDBusMethodInvocation* invocation, gpointer self);

  GDBusConnection* bus_ = nullptr;
  guint object_ = 0, name_ = 0;
  guint32 next_ = 7;
};

}  // namespace tw::gtktest
