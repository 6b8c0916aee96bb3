#include <gtest/gtest.h>

#include "gtk/env.h"
#include "gtk/other.h"
#include "gtk/saver.h"
#include "platform/gtk/cursor.h"
#include "platform/gtk/inhibit.h"
#include "platform/gtk/keyboard.h"
#include "platform/gtk/window.h"

namespace tw {
namespace {

// An application window in front, 300 by 200 at the top left.
struct Front {
  GtkWidget* window = gtk_application_window_new(gtktest::application());
  Front() {
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 200);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    gtktest::until([&] { return gtk::frontmost(GTK_WINDOW(window)); });
  }
  ~Front() { gtk_widget_destroy(window); }
};

TEST(GtkKeyboard, HeldOffGrabsTheKeyboardForTheWindowInFrontAndNormalLetsGo) {
  Front front;
  ASSERT_TRUE(gtk::frontmost(GTK_WINDOW(front.window)));
  gtk::KeyboardGrab grab(gtktest::application());
  ASSERT_TRUE(gtktest::keyboardFree());
  grab.mode(HotKeyMode::heldOff);
  EXPECT_FALSE(gtktest::keyboardFree());
  grab.mode(HotKeyMode::heldOff);  // again while held
  EXPECT_FALSE(gtktest::keyboardFree());
  grab.mode(HotKeyMode::normal);
  EXPECT_TRUE(gtktest::keyboardFree());
  grab.mode(HotKeyMode::normal);
  EXPECT_TRUE(gtktest::keyboardFree());
  EXPECT_TRUE(gtk::frontmost(GTK_WINDOW(front.window)));  // the grab took no focus away
}

TEST(GtkCursor, BlankUntilThePointerMoves) {
  Front front;
  gtktest::movePointer(100, 100);
  auto* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  ASSERT_TRUE(gtktest::until([&] { return gdk_device_get_window_at_position(pointer, nullptr, nullptr); }));
  auto* under = gtk_widget_get_window(front.window);
  gtk::BlankCursor cursor;
  cursor.hideUntilMoved();
  auto* blank = gdk_window_get_cursor(under);
  ASSERT_TRUE(blank);
  EXPECT_EQ(gdk_cursor_get_cursor_type(blank), GDK_BLANK_CURSOR);
  cursor.hideUntilMoved();  // twice hidden, one cursor to bring back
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
