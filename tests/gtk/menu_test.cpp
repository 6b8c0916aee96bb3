/*
 * Checks that a table of menus becomes working GTK actions, accelerators, a header bar menu and a
 * shortcuts window. Installed puts the table on the shared application and records in Events what
 * the menu bar calls back, so the tests can drive GTK and compare. Keys go in through press(),
 * which hands a made-up event straight to a window's accelerators. Menu contents are read back
 * from the button's model by attribute(), and the shortcuts window by listed(). The application
 * outlives each test, so the windows a test opens are destroyed at its end.
 */
#include <gtest/gtest.h>

#include "gtk/env.h"
#include "platform/glib/own.h"
#include "platform/gtk/menu.h"

namespace tw {
namespace {

using enum Action;
constexpr unsigned cmd = modifier::command;

// Expected values below rest on this table: five rows have an action, the separator has none, and
// only Quit, Redo and Full Screen have a key. Rows with an empty key still carry cmd, which alone
// must not make an accelerator.
const std::vector<Menu> kMenus = {
    {"Tiltwick",
     {{"About Tiltwick", about, "", cmd},
      {"Check for Updates Automatically", toggleAutoUpdates, "", cmd},
      {"-", std::nullopt, "", 0},
      {"Quit Tiltwick", terminate, "q", cmd}}},
    {"Edit", {{"Redo", redo, "z", cmd | modifier::shift}}},
    {"Window", {{"Full Screen", toggleFullScreen, "f", cmd | modifier::control}}},
};

// Records the actions performed; the update row is disabled and offered a check mark.
struct Events : MenuEvents {
  std::vector<Action> performed;
  int validations = 0;
  void perform(Action action) override { performed.push_back(action); }
  // Sets the check mark and returns false for the same row, so a test can tell that the state gets
  // through even when the item is disabled. The counter shows how often validation ran.
  bool validateMenuItem(MenuItem& item) override {
    ++validations;
    if (item.action() != toggleAutoUpdates) return true;
    item.setState(true);
    return false;
  }
};

// Members are destroyed in reverse order, so the bar goes before the events it reports to.
struct Installed {
  Events events;
  gtk::MenuBar bar{gtktest::application(), "1.2.3"};
  Installed() { bar.install(kMenus, events); }
};

// Offers the key to the window's accelerators as a key press would; GTK matches accelerators by
// the key's hardware code, so the event carries the one the keymap gives.
bool press(GtkWidget* window, guint keyval, GdkModifierType state) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval,
                                    &keys, &count);
  auto* event = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free() releases the event's window, so the event needs a reference of its own; the
  // root window is not ours to give away.
  event->key.window = GDK_WINDOW(g_object_ref(gdk_get_default_root_window()));
  event->key.keyval = keyval;
  event->key.state = state;
  // A key may sit in several places on the keyboard, and the first is used. If the keymap has
  // none, the hardware code stays 0, as gdk_event_new() clears the event.
  if (count > 0) {
    event->key.hardware_keycode = guint16(keys[0].keycode);
    event->key.group = guint8(keys[0].group);
  }
  g_free(keys);
  bool handled = gtk_window_activate_key(GTK_WINDOW(window), &event->key);
  gdk_event_free(event);
  return handled;
}

// The command modifier becomes Control, so the table's own control has to become Super to stay
// distinct: command and control with "f" give "<Control><Super>f". The full screen action also
// gets F11, and a row without a key gets nothing.
TEST(GtkMenu, AcceleratorsFollowTheModifierMapping) {
  struct Case {
    MenuRow row;
    std::vector<std::string> expected;
  } cases[] = {
      {{"Quit", terminate, "q", cmd}, {"<Control>q"}},
      {{"Redo", redo, "z", cmd | modifier::shift}, {"<Control><Shift>z"}},
      {{"Full Screen", toggleFullScreen, "f", cmd | modifier::control}, {"<Control><Super>f", "F11"}},
      {{"About", about, "", cmd}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(gtk::MenuBar::accelerators(c.row), c.expected) << c.row.title;
}

TEST(GtkMenu, KeyEquivalentsReachTheActionsAlsoOnAnOffscreenWindow) {
  Installed menu;
  auto* window = gtk_offscreen_window_new();
  gtk_window_set_application(GTK_WINDOW(window), gtktest::application());
  EXPECT_TRUE(press(window, GDK_KEY_q, GDK_CONTROL_MASK));
  // With Shift held the keyboard produces the capital letter, so the event carries Z although the
  // menu names "z".
  EXPECT_TRUE(press(window, GDK_KEY_Z, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)));
  EXPECT_TRUE(press(window, GDK_KEY_f, GdkModifierType(GDK_CONTROL_MASK | GDK_SUPER_MASK)));
  EXPECT_TRUE(press(window, GDK_KEY_F11, GdkModifierType(0)));
  // Control with f lacks Super, so it must stay unhandled and add nothing to the list. Full screen
  // therefore appears twice, once for its menu key and once for F11.
  EXPECT_FALSE(press(window, GDK_KEY_f, GDK_CONTROL_MASK));
  EXPECT_EQ(menu.events.performed, (std::vector<Action>{terminate, redo, toggleFullScreen, toggleFullScreen}));
  gtk_widget_destroy(window);
}

TEST(GtkMenu, DisabledItemsDoNotFireAndTheCheckMarkFollowsValidation) {
  Installed menu;
  auto* group = G_ACTION_GROUP(gtktest::application());
  // No menu has been opened yet, so the disabled state and the check mark must already be there
  // after install().
  EXPECT_FALSE(g_action_group_get_action_enabled(group, "toggle-auto-updates"));
  EXPECT_TRUE(g_action_group_get_action_enabled(group, "about"));
  auto state = glib::own(g_action_group_get_action_state(group, "toggle-auto-updates"));
  EXPECT_TRUE(g_variant_get_boolean(state.get()));
  // Activating a disabled action does nothing, so only the second call reaches perform().
  g_action_group_activate_action(group, "toggle-auto-updates", nullptr);
  g_action_group_activate_action(group, "about", nullptr);
  EXPECT_EQ(menu.events.performed, std::vector<Action>{about});
}

TEST(GtkMenu, ApplicationWindowsGetAHeaderBarWhoseButtonHoldsTheMenusAndValidatesOnOpening) {
  Installed menu;
  auto* window = gtk_application_window_new(gtktest::application());
  gtk_window_set_title(GTK_WINDOW(window), "Tiltwick");
  auto* bar = gtk_window_get_titlebar(GTK_WINDOW(window));
  ASSERT_TRUE(GTK_IS_HEADER_BAR(bar));
  EXPECT_STREQ(gtk_header_bar_get_title(GTK_HEADER_BAR(bar)), "Tiltwick");
  GtkWidget* button = nullptr;
  auto* children = gtk_container_get_children(GTK_CONTAINER(bar));
  for (auto* l = children; l; l = l->next)
    if (GTK_IS_MENU_BUTTON(l->data)) button = GTK_WIDGET(l->data);
  // The list is a copy that belongs to the caller, while the widgets in it still belong to the
  // bar; only the list is freed.
  g_list_free(children);
  ASSERT_TRUE(button);
  auto* model = gtk_menu_button_get_menu_model(GTK_MENU_BUTTON(button));
  ASSERT_EQ(g_menu_model_get_n_items(model), 4);  // the three menus, and the shortcuts' section
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    gchar* label = nullptr;  // a variadic out-parameter, so taken over after the call
    g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_LABEL, "s", &label);
    titles.emplace_back(label ? glib::own(label).get() : "");
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Tiltwick", "Edit", "Window"}));

  // Validation may have run before the menu opens, so the test compares the count with the one
  // taken here.
  int before = menu.events.validations;
  gtk_widget_show_all(window);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
  EXPECT_EQ(menu.events.validations, before + 5);  // every item with an action, once
  gtk_widget_destroy(window);
}

// The attribute of the first item with this label, anywhere in the model.
std::string attribute(GMenuModel* model, const std::string& label, const char* name) {
  for (int i = 0; i < g_menu_model_get_n_items(model); ++i) {
    gchar *own = nullptr, *value = nullptr;  // variadic out-parameters, so taken over after the call
    g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_LABEL, "s", &own);
    auto title = glib::own(own);
    if (title && label == title.get()) {
      g_menu_model_get_item_attribute(model, i, name, "s", &value);
      // The returned string is built before the owned value is freed at the end of the statement.
      return value ? glib::own(value).get() : "";
    }
    for (const char* link : {G_MENU_LINK_SUBMENU, G_MENU_LINK_SECTION})
      if (auto inner = glib::own(g_menu_model_get_item_link(model, i, link)))
        if (auto found = attribute(inner.get(), label, name); !found.empty()) return found;
  }
  return "";
}

TEST(GtkMenu, TheMenuNamesEachItemsKeyAndOffersTheShortcutsWindow) {
  Installed menu;
  auto* window = gtk_application_window_new(gtktest::application());
  auto* bar = gtk_window_get_titlebar(GTK_WINDOW(window));
  GMenuModel* model = nullptr;
  auto* children = gtk_container_get_children(GTK_CONTAINER(bar));
  for (auto* l = children; l; l = l->next)
    if (GTK_IS_MENU_BUTTON(l->data)) model = gtk_menu_button_get_menu_model(GTK_MENU_BUTTON(l->data));
  g_list_free(children);
  ASSERT_TRUE(model);
  // The accelerator shown beside an item is an attribute of the model, separate from the one the
  // application reacts to, so it is checked on its own.
  EXPECT_EQ(attribute(model, "Quit Tiltwick", "accel"), "<Control>q");
  EXPECT_EQ(attribute(model, "Full Screen", "accel"), "<Control><Super>f");
  EXPECT_EQ(attribute(model, "About Tiltwick", "accel"), "");
  EXPECT_EQ(attribute(model, "Keyboard Shortcuts", "action"), "app.shortcuts");
  gtk_widget_destroy(window);
}

// Every shortcut of a shortcuts window, "title = accelerators".
void listed(GtkWidget* widget, std::vector<std::string>& out) {
  if (GTK_IS_SHORTCUTS_SHORTCUT(widget)) {
    gchar *title = nullptr, *accel = nullptr;
    g_object_get(widget, "title", &title, "accelerator", &accel, nullptr);
    out.push_back(std::string(glib::own(title).get()) + " = " + glib::own(accel).get());
    return;
  }
  if (GTK_IS_CONTAINER(widget))
    gtk_container_foreach(GTK_CONTAINER(widget), [](GtkWidget* w, gpointer data) {
      // A C callback cannot capture, so the output vector travels through the data pointer.
      listed(w, *static_cast<std::vector<std::string>*>(data));
    }, &out);
}

TEST(GtkMenu, CtrlQuestionMarkOpensTheShortcutsWindowWithTheMenusKeysAndTheGames) {
  Installed menu;
  // The game's keys are given before the window opens. Spaces separate alternatives, so "Shift_L
  // z" means either key.
  menu.bar.keys({{"Left flipper", "Shift_L z"}, {"Plunger", "space Return"}});
  auto* window = gtk_offscreen_window_new();
  gtk_window_set_application(GTK_WINDOW(window), gtktest::application());
  auto shortcutsWindow = [] {
    GtkWidget* found = nullptr;
    for (auto* l = gtk_application_get_windows(gtktest::application()); l; l = l->next)
      if (GTK_IS_SHORTCUTS_WINDOW(l->data)) found = GTK_WIDGET(l->data);
    return found;
  };
  // The application is shared between tests, so this makes sure that the window found later was
  // opened by the key press.
  ASSERT_FALSE(shortcutsWindow());
  // Typing a question mark takes Shift, so the press carries it although the accelerator is only
  // "<Control>question".
  EXPECT_TRUE(press(window, GDK_KEY_question, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)));
  auto* shown = shortcutsWindow();
  ASSERT_TRUE(shown);
  std::vector<std::string> rows;
  listed(shown, rows);
  // The menu rows come first, in table order, then the shortcuts window's own key and the game's
  // keys. About and the update row have no key and are left out, and Full Screen lists its menu
  // key without F11.
  EXPECT_EQ(rows, (std::vector<std::string>{"Quit Tiltwick = <Control>q", "Redo = <Control><Shift>z",
                                            "Full Screen = <Control><Super>f", "Keyboard Shortcuts = <Control>question",
                                            "Left flipper = Shift_L z", "Plunger = space Return"}));
  // Left open, this window would still be among the application's windows when a later lookup
  // searches them.
  gtk_widget_destroy(shown);
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace tw
