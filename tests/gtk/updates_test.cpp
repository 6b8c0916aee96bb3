// The update dialog as a player meets it: never over a game in play, and never opened by a key
// pressed for the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gtk/env.h"
#include "platform/glib/queue.h"
#include "updater/dialog.h"
#include "updater/server.h"
#include "updater/store.h"

namespace tw {
namespace {

// Stands in for the program towards the updater. The test ends the game by clearing one flag,
// which busy() reads afresh at each call.
struct Delegate : UpdaterDelegate {
  std::string location;
  bool playing = true;
  std::optional<std::string> feedLocation(Updater&) override { return location; }
  bool busy(Updater&) override { return playing; }
};

// Gives one visible message dialog or null. With several open it returns the last in the list, so
// it cannot show that there is only one. The list is freed, the windows in it are not owned.
GtkMessageDialog* shownDialog() {
  GtkMessageDialog* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      found = GTK_MESSAGE_DIALOG(l->data);
  g_list_free(all);
  return found;
}

// The property comes back as a copy to be freed. A null one reads as empty, since a std::string
// cannot be made from null.
std::string text(GtkMessageDialog* d, const char* property) {
  gchar* value = nullptr;
  g_object_get(d, property, &value, nullptr);
  std::string out = value ? value : "";
  g_free(value);
  return out;
}

// The widget of that name inside the container, depth first.
GtkWidget* named(GtkWidget* w, const char* name) {
  if (!g_strcmp0(gtk_widget_get_name(w), name)) return w;
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GtkWidget* found = nullptr;
  GList* all = gtk_container_get_children(GTK_CONTAINER(w));
  for (GList* l = all; l && !found; l = l->next) found = named(GTK_WIDGET(l->data), name);
  g_list_free(all);
  return found;
}

// Empty for null and for anything but a button, so a dialog without a default or focused widget
// fails a comparison instead of crashing.
std::string label(GtkWidget* button) {
  return button && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : "";
}

// The buttons beside the default one, in order.
std::vector<std::string> buttons(GtkMessageDialog* d) {
  std::vector<std::string> out;
  // Found through the default button's parent, so the dialog must have a default widget. That
  // button is itself part of the result.
  auto* area = gtk_widget_get_parent(gtk_window_get_default_widget(GTK_WINDOW(d)));
  GList* all = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* l = all; l; l = l->next) out.push_back(label(GTK_WIDGET(l->data)));
  g_list_free(all);
  return out;
}

// A key pressed on the dialog, as the player's keyboard would send it.
void press(GtkWidget* window, guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval,
                                    &keys, &count);
  for (auto type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    auto* event = gdk_event_new(type);
    // Freeing the event drops a reference to its window, so one is taken for it here.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.keyval = keyval;
    // The first key that gives this keyval is used; a layout without one leaves the code at 0.
    if (count > 0) event->key.hardware_keycode = guint16(keys[0].keycode);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

TEST(GtkUpdates, HeldWhilePlayingShownAfterAndReturnIsHarmless) {
  if (gtktest::started()) GTEST_SKIP() << "needs a process of its own: the user's folders are read already";
  auto root = std::filesystem::temp_directory_path() / ("tiltwick-gtk-updates-" + std::to_string(getpid()));
  // Set before the application starts, since GLib reads these folders once and keeps them. The
  // settings written below then land under root, not in the user's own folders.
  g_setenv("XDG_CONFIG_HOME", (root / "config").c_str(), TRUE);
  g_setenv("XDG_STATE_HOME", (root / "state").c_str(), TRUE);
  gtktest::application();
  updates::setAutomaticChecks(true);

  updates::test::Server server;
  // The notes hold bold text, a script and a link with an escaped ampersand. The checks below
  // expect the script gone together with its contents, and the other two kept.
  server.answers["/feed.xml"] = updates::test::ok(
      "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'><channel>"
      "<item><title>Spring</title><link>https://tiltwick.example/1.4.43</link>"
      "<sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion>"
      "<description><![CDATA[<p>New <b>ramps</b><script>alert(1)</script>. See <a "
      "href=\"https://example.org/notes?a=1&amp;b=2\">the notes</a>.</p>]]></description>"
      "<enclosure url='https://tiltwick.example/t.tgz' sparkle:version='1507' "
      "sparkle:shortVersionString='1.4.43'/></item></channel></rss>");
  Delegate delegate;
  delegate.location = server.at("/feed.xml");
  glib::MainQueue queue;
  updates::Dialogs dialogs;
  updates::Framework framework({"0.1.1", "", "", "", {}, 0.05}, dialogs, queue);
  auto controller = framework.controller(true, delegate);

  ASSERT_TRUE(gtktest::until([&] { return !server.asked.empty(); }));
  // The feed was asked for, but its answer still has to be handled. Without these turns of the
  // loop the missing dialog would prove nothing.
  gtktest::settle();
  gtktest::settle();
  EXPECT_EQ(shownDialog(), nullptr) << "shown over the game";

  delegate.playing = false;
  // Nothing asks for another check here: the dialog held back has to appear once busy() answers
  // false.
  ASSERT_TRUE(gtktest::until([&] { return shownDialog() != nullptr; }));
  auto* d = shownDialog();
  EXPECT_EQ(text(d, "text"), "Tiltwick 1.4.43 is available");
  EXPECT_EQ(text(d, "secondary-text"), "You have version 0.1.1.\n\nSpring");
  EXPECT_EQ(buttons(d), (std::vector<std::string>{"Skip This Version", "Remind Me Later", "Open Web Page"}));
  // The notes are formatted, their link one that can be clicked, never tags shown as text.
  auto* notes = named(GTK_WIDGET(d), "notes");
  ASSERT_TRUE(notes && GTK_IS_LABEL(notes));
  // The text is what the player reads, the label the markup behind it, where the ampersand must
  // stay escaped.
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(notes)), "New ramps. See the notes.");
  EXPECT_STREQ(gtk_label_get_label(GTK_LABEL(notes)),
               "New <b>ramps</b>. See <a href=\"https://example.org/notes?a=1&amp;b=2\">the notes</a>.");
  auto* window = GTK_WINDOW(d);
  EXPECT_EQ(label(gtk_window_get_default_widget(window)), "Remind Me Later");
  EXPECT_EQ(label(gtk_window_get_focus(window)), "Remind Me Later");

  // Return, pressed for the plunger, reminds later: nothing opens and nothing is skipped.
  auto* widget = GTK_WIDGET(d);
  // GLib sets widget to null when the dialog is finalised, so the wait never touches a freed
  // object and the cleanup below runs only if the dialog is still there.
  g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
  press(widget, GDK_KEY_Return);
  EXPECT_TRUE(gtktest::until([&] { return widget == nullptr; }));
  EXPECT_EQ(updates::skipped(), std::nullopt);
  if (widget) gtk_widget_destroy(widget);

  // Checks in a row leave one dialog, over the program's window even before it was activated.
  auto* main = gtk_application_window_new(gtktest::application());
  gtk_widget_show(main);
  for (int i = 0; i < 3; ++i) {
    // Counted before the check, so the wait sees this round's request and not an earlier one.
    auto asked = server.asked.size();
    controller->checkForUpdates(nullptr);
    ASSERT_TRUE(gtktest::until([&] { return server.asked.size() > asked && controller->updater().canCheck(); }));
    gtktest::settle();
  }
  int open = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) open += GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data));
  g_list_free(all);
  EXPECT_EQ(open, 1);
  ASSERT_NE(shownDialog(), nullptr);
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(shownDialog())), GTK_WINDOW(main));
  gtk_widget_destroy(GTK_WIDGET(shownDialog()));
  gtk_widget_destroy(main);

  std::error_code ec;
  // With an error code a failed removal does not throw, so leftovers do not fail the test.
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace tw
