#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fakes/queue.h"
#include "gtk/env.h"
#include "platform/gtk/window.h"

namespace tw {
namespace {

GtkWindow* titled(const std::string& title) {
  for (auto* l = gtk_application_get_windows(gtktest::application()); l; l = l->next)
    if (title == gtk_window_get_title(GTK_WINDOW(l->data))) return GTK_WINDOW(l->data);
  return nullptr;
}

// The state folder of the tests in this process: GLib reads XDG_STATE_HOME once.
std::filesystem::path stateFolder() {
  static std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiltwick-frame-XXXXXX").string();
    std::filesystem::path made = mkdtemp(pattern.data());
    g_setenv("XDG_STATE_HOME", made.c_str(), TRUE);
    return made;
  }();
  return folder;
}

bool sized(GtkWindow* window, int width, int height) {
  int w = 0, h = 0;
  gtk_window_get_size(window, &w, &h);
  return w == width && h == height;
}

// The queue never runs the delayed save, so the window's last size reaches the state file only if
// it is saved as the window goes: quitting, or closing it, right after a resize.
TEST(GtkFrame, AResizeRightBeforeTheWindowGoesIsKept) {
  auto state = stateFolder();
  fake::Queue queue;
  gtk::Toolkit toolkit(gtktest::application(), queue);

  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "quit");
    std::string title = closed ? "Closed" : "Quit";
    WindowOptions wanted{{700, 500}, {300, 200}, title, {}, false};
    auto window = toolkit.window(wanted);
    window->present(title);
    auto* shown = titled(title);
    ASSERT_TRUE(gtktest::until([&] { return gtk_widget_get_mapped(GTK_WIDGET(shown)); }));
    gtk_window_resize(shown, 640, 480);
    ASSERT_TRUE(gtktest::until([&] { return sized(shown, 640, 480); }));
    if (closed) {
      bool gone = false;
      g_signal_connect_swapped(shown, "destroy", G_CALLBACK(+[](bool* g) { *g = true; }), &gone);
      window->close();
      ASSERT_TRUE(gtktest::until([&] { return gone; }));
    }
    window.reset();

    auto again = toolkit.window(wanted);
    again->present(title);
    auto* back = titled(title);
    EXPECT_TRUE(gtktest::until([&] { return sized(back, 640, 480); }));
  }
  std::filesystem::remove_all(state);
}

// Started maximised, the window leaves that state at the size saved for it.
TEST(GtkFrame, LeavingASavedMaximisedStateGivesTheSavedSize) {
  if (!gtktest::windowManager()) GTEST_SKIP() << "no window manager to maximise a window";
  auto state = stateFolder();
  std::filesystem::create_directories(state / "Tiltwick");
  g_file_set_contents((state / "Tiltwick" / "state.ini").c_str(),
                      "[Maximised]\nwidth=640\nheight=480\nmaximized=true\n", -1, nullptr);
  fake::Queue queue;
  gtk::Toolkit toolkit(gtktest::application(), queue);
  auto window = toolkit.window({{700, 500}, {300, 200}, "Maximised", {}, false});
  window->present("Maximised");
  auto* shown = titled("Maximised");
  ASSERT_TRUE(gtktest::until([&] { return gtk_window_is_maximized(shown); }));
  gtk_window_unmaximize(shown);
  EXPECT_TRUE(gtktest::until([&] { return !gtk_window_is_maximized(shown) && sized(shown, 640, 480); }));
  window.reset();
  std::filesystem::remove_all(state);
}

}  // namespace
}  // namespace tw
