#include <gtest/gtest.h>

#include <gdk/gdkx.h>

#include "gtk/env.h"
#include "gtk/other.h"
#include "gtk/saver.h"
#include "platform/gtk/cursor.h"
#include "platform/gtk/inhibit.h"
#include "platform/gtk/keyboard.h"
#include "platform/gtk/window.h"

namespace tw {
namespace {

// An application window in front, 300 by 200 at the top left; where the compositor places
// windows itself (Wayland), it can be asked to cover the screen instead.
struct Front {
  GtkWidget* window = gtk_application_window_new(gtktest::application());
  explicit Front(bool cover = false) {
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 200);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    if (cover) gtk_window_maximize(GTK_WINDOW(window));
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    gtktest::until([&] { return gtk::frontmost(GTK_WINDOW(window)) && (!cover || covering()); });
  }
  bool covering() const {
    auto* gdk = gtk_widget_get_window(window);
    return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED);
  }
  ~Front() { gtk_widget_destroy(window); }
};

bool onWayland() { return !GDK_IS_X11_DISPLAY(gdk_display_get_default()); }

// On Wayland the hold is the compositor's keyboard-shortcuts-inhibit protocol: while it holds,
// the compositor's own Super+Up no longer reaches the compositor.
TEST(GtkKeyboard, HeldOffHoldsTheKeyboardForTheWindowInFrontAndNormalLetsGo) {
  if (auto missing = gtktest::otherMissing()) GTEST_SKIP() << *missing;
  Front front;
  auto* window = GTK_WINDOW(front.window);
  ASSERT_TRUE(gtk::frontmost(window));
  gtk::KeyboardGrab grab(gtktest::application());
  ASSERT_TRUE(gtktest::keyboardFree(window));
  grab.mode(HotKeyMode::heldOff);
  EXPECT_FALSE(gtktest::keyboardFree(window));
  grab.mode(HotKeyMode::heldOff);  // again while held
  EXPECT_FALSE(gtktest::keyboardFree(window));
  grab.mode(HotKeyMode::normal);
  EXPECT_TRUE(gtktest::keyboardFree(window));
  grab.mode(HotKeyMode::normal);
  EXPECT_TRUE(gtktest::keyboardFree(window));
  EXPECT_TRUE(gtk::frontmost(GTK_WINDOW(front.window)));  // the grab took no focus away
}

TEST(GtkCursor, BlankUntilThePointerMoves) {
  if (auto missing = gtktest::otherMissing()) GTEST_SKIP() << *missing;
  Front front(onWayland());
  gtktest::movePointer(100, 100);
  auto* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  auto* under = gtk_widget_get_window(front.window);
  ASSERT_TRUE(gtktest::until([&] { return gdk_device_get_window_at_position(pointer, nullptr, nullptr) == under; }));
  gtk::BlankCursor cursor;
  cursor.hideUntilMoved();
  auto* blank = gdk_window_get_cursor(under);
  ASSERT_TRUE(blank);
  if (!onWayland()) {  // Wayland's cursors have no type to ask
    EXPECT_EQ(gdk_cursor_get_cursor_type(blank), GDK_BLANK_CURSOR);
  }
  cursor.hideUntilMoved();  // twice hidden, one cursor to bring back
  if (onWayland())
    gtktest::movePointer(-20, -10);
  else
    gtktest::movePointer(120, 110);
  EXPECT_TRUE(gtktest::until([&] { return gdk_window_get_cursor(under) == nullptr; }));
}

TEST(GtkInhibitor, FallsBackToTheScreenSaverWhenGtkCannotInhibit) {
  gtktest::Saver saver;
  gtk::Inhibitor inhibitor(gtktest::application());
  using Calls = std::vector<std::string>;
  auto token = inhibitor.begin("Playing pinball");
  ASSERT_TRUE(gtktest::until([&] { return saver.calls.size() == 1; }));
  EXPECT_EQ(saver.calls, Calls{"Inhibit Tiltwick, Playing pinball"});
  gtktest::settle();  // the cookie comes back
  inhibitor.end(token);
  inhibitor.end(token);  // ending twice is harmless
  ASSERT_TRUE(gtktest::until([&] { return saver.calls.size() == 2; }));
  EXPECT_EQ(saver.calls.back(), "UnInhibit 7");

  // Ended before the screen saver answered: its cookie is given back when it comes.
  inhibitor.end(inhibitor.begin("Playing pinball"));
  ASSERT_TRUE(gtktest::until([&] { return saver.calls.size() == 4; }));
  EXPECT_EQ(saver.calls[3], "UnInhibit 8");
}

TEST(GtkInhibitor, TokensEvenWithNoScreenSaverToAsk) {
  gtk::Inhibitor inhibitor(gtktest::application());
  auto first = inhibitor.begin("Playing pinball");
  auto second = inhibitor.begin("Playing pinball");
  EXPECT_NE(first, second);
  inhibitor.end(first);
  inhibitor.end(second);
  gtktest::settle();  // the refused calls come back and change nothing
}

}  // namespace
}  // namespace tw
