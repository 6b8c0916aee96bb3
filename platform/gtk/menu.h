#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/glib/own.h"
#include "platform/menu.h"

namespace tw::gtk {

// The main menu as application actions with accelerators, shown from a menu button in the
// header bar of each application window. Full Screen also answers F11.
class MenuBar : public tw::MenuBar {
 public:
  MenuBar(GtkApplication* app, std::string version);
  ~MenuBar() override;

  void install(const std::vector<Menu>& menus, MenuEvents& events) override;
  void about() override;

  // The accelerators GTK is given for a row; empty for a row without a key.
  static std::vector<std::string> accelerators(const MenuRow& row);

 private:
  struct Item;
  struct Hooks;

  void validate();
  void decorate(GtkWindow* window);

  GtkApplication* app_;
  std::string version_;
  MenuEvents* events_ = nullptr;
  glib::Own<GMenu> model_;
  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace tw::gtk
