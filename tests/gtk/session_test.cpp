#include <gtest/gtest.h>

#include "gtk/desk.h"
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
    // In front and with the keyboard, which on Wayland comes a little after the activation.
    gtktest::until([&] {
      return gtk::frontmost(GTK_WINDOW(window)) && gtk_window_is_active(GTK_WINDOW(window)) &&
             (!cover || covering());
    });
  }
  bool covering() const {
    auto* gdk = gtk_widget_get_window(window);
    return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED);
  }
  ~Front() { gtk_widget_destroy(window); }
};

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
  // The grab took no focus away (the other client's grab takes it for a moment on X11).
  EXPECT_TRUE(gtktest::until([&] { return gtk::frontmost(window); }));
}

// The window in front is the one the desktop activated last (on Wayland the compositor's
// activated state, with no X11 path); minimising it gives that up.
TEST(GtkActivation, FollowsTheWindowTheDesktopActivates) {
  Front first;
  auto* a = GTK_WINDOW(first.window);
  ASSERT_TRUE(gtk::frontmost(a));
  Front second;
  auto* b = GTK_WINDOW(second.window);
  EXPECT_TRUE(gtktest::until([&] { return gtk::frontmost(b) && !gtk::frontmost(a); }));
  gtk_widget_hide(second.window);  // the compositor activates the first again
  if (!gtktest::windowManager()) gtk_window_present(a);  // Xvfb alone has no window manager to do it
  EXPECT_TRUE(gtktest::until([&] { return gtk::frontmost(a) && !gtk::frontmost(b); }));
}

TEST(GtkActivation, AMinimisedWindowIsNotInFront) {
  if (!gtktest::windowManager()) GTEST_SKIP() << "no window manager to minimise a window";
  Front front;
  auto* window = GTK_WINDOW(front.window);
  ASSERT_TRUE(gtk::frontmost(window));
  gtk_window_iconify(window);
  EXPECT_TRUE(gtktest::until([&] { return !gtk::frontmost(window); }));
}

TEST(GtkCursor, BlankUntilThePointerMoves) {
  if (auto missing = gtktest::otherMissing()) GTEST_SKIP() << *missing;
  Front front(gtktest::onWayland());
  auto* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  auto* under = gtk_widget_get_window(front.window);
  auto over = [&] { return gdk_device_get_window_at_position(pointer, nullptr, nullptr) == under; };
  // A compositor may still show the window at its old size when the pointer moves: move again.
  gtktest::movePointer(100, 100);
  for (int tries = 0; tries < 3 && !gtktest::until(over, std::chrono::seconds(1)); ++tries) gtktest::movePointer(10, 10);
  ASSERT_TRUE(over());
  gtk::BlankCursor cursor;
  cursor.hideUntilMoved();
  auto* blank = gdk_window_get_cursor(under);
  ASSERT_TRUE(blank);
  if (!gtktest::onWayland()) {  // Wayland's cursors have no type to ask
    EXPECT_EQ(gdk_cursor_get_cursor_type(blank), GDK_BLANK_CURSOR);
  }
  cursor.hideUntilMoved();  // twice hidden, one cursor to bring back
  auto back = [&] { return gdk_window_get_cursor(under) == nullptr; };
  if (gtktest::onWayland()) {
    // Now and then a relative move brings the window no motion event on mutter; another does.
    for (int tries = 0; tries < 3 && !back(); ++tries) {
      gtktest::movePointer(-20, -10);
      gtktest::until(back, std::chrono::seconds(1));
    }
  } else {
    gtktest::movePointer(120, 110);
  }
  EXPECT_TRUE(gtktest::until(back));
}

// On a GNOME session the session manager holds the session awake; elsewhere GTK asks the desktop
// portal. Either way the screen saver is not asked as well. GTK finds these services when the
// application registers, so each case needs a process of its own (as ctest runs them).
void holdsThrough(gtktest::Desk::Kind kind, const std::string& held) {
  if (gtktest::started()) GTEST_SKIP() << "needs a process of its own: the application is registered already";
  gtktest::Desk desk(kind);
  gtktest::Saver saver;
  gtk::Inhibitor inhibitor(gtktest::application());
  auto token = inhibitor.begin("Playing pinball");
  EXPECT_TRUE(gtktest::until([&] { return desk.held() == std::vector{held}; }));
  inhibitor.end(token);
  EXPECT_TRUE(gtktest::until([&] { return desk.held().empty(); }));
  gtktest::settle();
  EXPECT_TRUE(saver.calls.empty());
}

TEST(GtkInhibitor, HoldsThroughTheGnomeSessionManager) {
  holdsThrough(gtktest::Desk::Kind::gnome, "io.github.tiltwick.Tests: Playing pinball, flags 12");  // idle, suspend
}

TEST(GtkInhibitor, HoldsThroughTheDesktopPortalElsewhere) {
  holdsThrough(gtktest::Desk::Kind::portal, "Playing pinball, flags 12");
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
