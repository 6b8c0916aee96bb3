/*
 * Builds the application's menu from rows of titles, keys and actions, and shows it behind a
 * button in each application window's header bar. Each row with an action becomes an Item wrapping
 * a GSimpleAction on the application, so the menu and the key equivalents both end in the same
 * call to events_. install must come first: it stores the events and builds the model that
 * validate and decorate use. The keys it collects, together with those given to keys, fill the
 * shortcuts window.
 */
#include "platform/gtk/menu.h"

#include "platform/glib/words.h"

namespace tw::gtk {

namespace {

// These names tie the menu rows, the accelerators and the application's actions together, so each
// must be unique and differ from "shortcuts", which install registers itself.
const char* name(Action action) {
  switch (action) {
    case Action::about: return "about";
    case Action::checkForUpdates: return "check-for-updates";
    case Action::toggleAutoUpdates: return "toggle-auto-updates";
    case Action::hide: return "hide";
    case Action::terminate: return "quit";
    case Action::undo: return "undo";
    case Action::redo: return "redo";
    case Action::cut: return "cut";
    case Action::copy: return "copy";
    case Action::paste: return "paste";
    case Action::selectAll: return "select-all";
    case Action::miniaturize: return "minimize";
    case Action::close: return "close";
    case Action::toggleFullScreen: return "fullscreen";
  }
  return "";
}

// Menu models and accelerators address an application action with the "app." prefix, as in
// "app.quit" for terminate, while the action itself is registered under the bare name.
std::string detailed(Action action) { return std::string("app.") + name(action); }

using glib::words;

constexpr const char* kShortcuts = "app.shortcuts";
constexpr const char* kShortcutsKey = "<Control>question";

// GTK 3 widgets start out hidden, and showShortcuts presents the window without showing its
// children, so each part is made visible as it is created.
GtkWidget* shortcut(const std::string& title, const std::string& accelerator) {
  return GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_SHORTCUT, "title", title.c_str(), "accelerator",
                                 accelerator.c_str(), "visible", TRUE, nullptr));
}

GtkWidget* group(const char* title) {
  return GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_GROUP, "title", title, "visible", TRUE, nullptr));
}

}  // namespace

// One action of the menu, an application action; the check-mark row's carries a boolean state.
struct MenuBar::Item : tw::MenuItem {
  MenuBar* bar;
  Action act;
  glib::Own<GSimpleAction> gaction;

  Item(MenuBar* b, Action a)
      : bar(b),
        act(a),
        gaction(glib::own(a == Action::toggleAutoUpdates
                              ? g_simple_action_new_stateful(name(a), nullptr, g_variant_new_boolean(FALSE))
                              : g_simple_action_new(name(a), nullptr))) {
    // The swapped connection passes the item as the first argument. Events are reached through the
    // bar at the moment of activation, so no item keeps a pointer to them.
    g_signal_connect_swapped(gaction.get(), "activate", G_CALLBACK(+[](Item* item) {
      item->bar->events_->perform(item->act);
    }), this);
  }
  // The application's action map holds its own reference to the action, which can therefore
  // outlive this item; without the disconnect it would call into a destroyed one.
  ~Item() override { g_signal_handlers_disconnect_by_data(gaction.get(), this); }

  std::optional<Action> action() const override { return act; }
  void setState(bool on) override {
    // Only an action created with a state can be given one, so for the other rows this does
    // nothing.
    if (g_action_get_state_type(G_ACTION(gaction.get())))
      g_simple_action_set_state(gaction.get(), g_variant_new_boolean(on));
  }
};

struct MenuBar::Hooks {
  static void added(GtkApplication*, GtkWindow* window, MenuBar* self) { self->decorate(window); }

  static void toggled(GtkToggleButton* button, MenuBar* self) {
    // The button toggles on opening and on closing; only opening needs the rows brought up to
    // date.
    if (gtk_toggle_button_get_active(button)) self->validate();
  }

  static void shortcuts(MenuBar* self) { self->showShortcuts(); }
};

// An item with its key beside it, as the menu shows it.
void MenuBar::append(GMenu* section, const char* title, const std::string& action, const std::string& accel) {
  auto item = glib::own(g_menu_item_new(title, action.c_str()));
  // This is the key the menu displays; install binds the key itself through the application.
  if (!accel.empty()) g_menu_item_set_attribute(item.get(), "accel", "s", accel.c_str());
  g_menu_append_item(section, item.get());
}

// Replaces the whole list; a shortcuts window already open keeps the rows it was built with.
void MenuBar::keys(std::vector<KeyRow> rows) { gameKeys_ = std::move(rows); }

// Made afresh each time, so it shows the keys the player has chosen by then.
void MenuBar::showShortcuts() {
  auto* window = GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_WINDOW, "modal", TRUE, nullptr));
  auto* section = GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_SECTION, "section-name", "shortcuts",
                                          "max-height", 12, "visible", TRUE, nullptr));
  auto* program = group("Tiltwick");
  for (const auto& [title, accel] : programKeys_) gtk_container_add(GTK_CONTAINER(program), shortcut(title, accel));
  gtk_container_add(GTK_CONTAINER(program), shortcut(words("Keyboard Shortcuts"), kShortcutsKey));
  gtk_container_add(GTK_CONTAINER(section), program);
  // Without game keys the group is left out, so no bare heading appears.
  if (!gameKeys_.empty()) {
    auto* game = group(words("Game"));
    for (const auto& row : gameKeys_) gtk_container_add(GTK_CONTAINER(game), shortcut(row.title, row.keys));
    gtk_container_add(GTK_CONTAINER(section), game);
  }
  gtk_container_add(GTK_CONTAINER(window), section);
  // The parent is looked up before this window joins the application, so the lookup cannot return
  // the new window itself.
  gtk_window_set_transient_for(GTK_WINDOW(window), gtk_application_get_active_window(app_));
  gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
  // Joining the application emits "window-added", which leads to decorate; that leaves this window
  // alone because it is not an application window.
  gtk_window_set_application(GTK_WINDOW(window), app_);
  gtk_window_present(GTK_WINDOW(window));
}

std::string MenuBar::language() { return glib::language(); }

MenuBar::MenuBar(GtkApplication* app, std::string version)
    : app_(app), version_(std::move(version)) {}

// The application may live longer than the menu, and its "window-added" handler holds a pointer to
// this object.
MenuBar::~MenuBar() { g_signal_handlers_disconnect_by_data(app_, this); }

// The first accelerator is the one shown beside the row. Command and shift with "z" give
// "<Control><Shift>z", the same mapping of command to Control that the key events use. A row
// without a key gets none, and full screen with a key also answers to F11.
std::vector<std::string> MenuBar::accelerators(const MenuRow& row) {
  if (row.key.empty()) return {};
  std::string accel;
  if (row.mask & modifier::command) accel += "<Control>";
  if (row.mask & modifier::shift) accel += "<Shift>";
  if (row.mask & modifier::control) accel += "<Super>";
  std::vector<std::string> out{accel + row.key};
  if (row.action == Action::toggleFullScreen) out.push_back("F11");
  return out;
}

void MenuBar::install(const std::vector<Menu>& menus, MenuEvents& events) {
  // Only the address is kept, so the events must outlive the menu's use of them.
  events_ = &events;
  model_ = glib::own(g_menu_new());
  for (const auto& menu : menus) {
    auto submenu = glib::own(g_menu_new());
    auto section = glib::own(g_menu_new());
    for (const auto& row : menu.rows) {
      // A "-" row closes the current section and starts another, and GTK draws a separator between
      // sections: undo, redo, "-", cut gives one section of two rows and one of a single row.
      if (row.title == "-") {
        g_menu_append_section(submenu.get(), nullptr, G_MENU_MODEL(section.get()));
        section = glib::own(g_menu_new());
        continue;
      }
      if (!row.action) {
        g_menu_append(section.get(), words(row.title.c_str()), nullptr);
        continue;
      }
      // Each item has its own heap allocation, so the pointer its signal handler holds stays good
      // while items_ grows.
      auto& item = *items_.emplace_back(std::make_unique<Item>(this, *row.action));
      g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(item.gaction.get()));
      auto accels = accelerators(row);
      std::vector<const char*> list;
      for (const auto& a : accels) list.push_back(a.c_str());
      // GTK reads the list up to a null pointer. The entries point into accels, which must
      // therefore live until the call below has returned.
      list.push_back(nullptr);
      gtk_application_set_accels_for_action(app_, detailed(item.act).c_str(), list.data());
      append(section.get(), words(row.title.c_str()), detailed(item.act), accels.empty() ? "" : accels[0]);
      if (!accels.empty()) programKeys_.emplace_back(words(row.title.c_str()), accels[0]);
    }
    // The last section has no "-" after it, so it is added here.
    g_menu_append_section(submenu.get(), nullptr, G_MENU_MODEL(section.get()));
    g_menu_append_submenu(model_.get(), words(menu.title.c_str()), G_MENU_MODEL(submenu.get()));
  }
  // The desktop's own place for the keys: its shortcuts window, from the menu and from Ctrl+?.
  auto help = glib::own(g_menu_new());
  append(help.get(), words("Keyboard Shortcuts"), kShortcuts, kShortcutsKey);
  g_menu_append_section(model_.get(), nullptr, G_MENU_MODEL(help.get()));
  auto shortcuts = glib::own(g_simple_action_new("shortcuts", nullptr));
  g_signal_connect_swapped(shortcuts.get(), "activate", G_CALLBACK(Hooks::shortcuts), this);
  g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(shortcuts.get()));
  const char* key[] = {kShortcutsKey, nullptr};
  gtk_application_set_accels_for_action(app_, kShortcuts, key);
  // Key equivalents can fire before any menu has opened.
  validate();
  // Windows that join later are decorated by the signal, and those already there by the loop, so
  // install may run before or after a window is made.
  g_signal_connect(app_, "window-added", G_CALLBACK(Hooks::added), this);
  for (auto* l = gtk_application_get_windows(app_); l; l = l->next) decorate(GTK_WINDOW(l->data));
}

// Asks the events about each item and enables its action accordingly. A disabled action ignores
// activation, so this governs the key equivalents as well as the look of the rows. It needs
// events_, which install sets.
void MenuBar::validate() {
  for (auto& item : items_)
    g_simple_action_set_enabled(item->gaction.get(), events_->validateMenuItem(*item));
}

// The title bar is a header bar with the window's title and the menu button, so the page keeps
// the rest of the window, and full screen hides the lot.
void MenuBar::decorate(GtkWindow* window) {
  if (!GTK_IS_APPLICATION_WINDOW(window)) return;  // the self-test window is never seen
  auto* bar = gtk_header_bar_new();
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
  if (auto* title = gtk_window_get_title(window)) gtk_header_bar_set_title(GTK_HEADER_BAR(bar), title);
  auto* button = gtk_menu_button_new();
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(button), G_MENU_MODEL(model_.get()));
  // A drop-down menu rather than GTK 3's popover, which shows no item's key.
  gtk_menu_button_set_use_popover(GTK_MENU_BUTTON(button), FALSE);
  gtk_button_set_image(GTK_BUTTON(button),
                       gtk_image_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_BUTTON));
  gtk_widget_set_tooltip_text(button, words("Menu"));
  g_signal_connect(button, "toggled", G_CALLBACK(Hooks::toggled), this);
  gtk_header_bar_pack_end(GTK_HEADER_BAR(bar), button);
  gtk_widget_show_all(bar);
  // GTK wants a custom title bar set before the window is realized, so a window should join the
  // application before it is shown.
  gtk_window_set_titlebar(window, bar);
}

// The dialog belongs to the application, so the key equivalents work while it is in front and
// the program stays the active one; it goes with the main window, which still quits on closing.
void MenuBar::about() {
  auto* dialog = gtk_about_dialog_new();
  auto* about = GTK_ABOUT_DIALOG(dialog);
  gtk_about_dialog_set_program_name(about, "Tiltwick");
  gtk_about_dialog_set_version(about, version_.c_str());
  gtk_about_dialog_set_comments(about, words("A pinball game's home on the desktop."));
  gtk_about_dialog_set_copyright(about, "Copyright \u00A9 2026 The Tiltwick developers");
  gtk_about_dialog_set_license_type(about, GTK_LICENSE_MIT_X11);
  // The logo is looked up in the icon theme under the application's id, so the installed icon must
  // carry that name.
  gtk_about_dialog_set_logo_icon_name(about, g_application_get_application_id(G_APPLICATION(app_)));
  gtk_window_set_transient_for(GTK_WINDOW(dialog), gtk_application_get_active_window(app_));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_application(GTK_WINDOW(dialog), app_);
  // The dialog is presented without waiting for an answer, so its response, such as the close
  // button, has to destroy it.
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace tw::gtk
