#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/glib/own.h"
#include "platform/menu.h"

namespace tw::gtk {

// The main menu as application actions with accelerators, shown from a menu button in the
// header bar of each application window. Full Screen also answers F11, and Ctrl+? opens the
// shortcuts window, which lists the menus' keys and the game's.
class MenuBar : public tw::MenuBar {
 public:
  MenuBar(GtkApplication* app, std::string version);
  ~MenuBar() override;

  void install(const std::vector<Menu>& menus, MenuEvents& events) override;
  void about() override;
  void keys(std::vector<KeyRow> rows) override;
  std::string language() override;

  // The accelerators GTK is given for a row; empty for a row without a key.
  static std::vector<std::string> accelerators(const MenuRow& row);

 private:
  struct Item;
  struct Hooks;

  void validate();
  void decorate(GtkWindow* window);
  void append(GMenu* section, const char* title, const std::string& action, const std::string& accel);
  void showShortcuts();

  GtkApplication* app_;
  std::string version_;
  MenuEvents* events_ = nullptr;
  glib::Own<GMenu> model_;
  std::vector<std::unique_ptr<Item>> items_;
  std::vector<std::pair<std::string, std::string>> programKeys_;  // shown title, accelerator
  std::vector<KeyRow> gameKeys_;
};

}  // namespace tw::gtk
