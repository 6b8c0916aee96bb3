#pragma once
// The desktop's keep-awake services on the tests' session bus: GNOME's session manager, or the
// desktop portal. GTK looks for them once, when the application registers, so a Desk comes up
// before the tests' application does; GTK calls them synchronously from the main thread, so
// they answer from a thread of their own.

#include <gtk/gtk.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw::gtktest {

class Desk {
 public:
  enum class Kind { gnome, portal };

  explicit Desk(Kind kind);
  ~Desk();

  // What is held now: "APP: REASON, flags N" (the session manager) or "REASON, flags N" (the portal).
  std::vector<std::string> held();

 private:
  void serve();
  static void call(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* method,
                   GVariant* args, GDBusMethodInvocation* invocation, gpointer self);

  Kind kind_;
  std::mutex lock_;
  std::vector<std::pair<std::string, std::string>> held_;  // handle or cookie, what is held
  unsigned next_ = 41;
  GMainContext* context_ = g_main_context_new();
  GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
  GDBusConnection* bus_ = nullptr;
  bool owned_ = false;
  std::thread thread_;
};

}  // namespace tw::gtktest
