#pragma once
// A menu bar that keeps what was installed and lets the test choose an item.

#include <optional>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace tw::fake {

struct MenuItem : tw::MenuItem {
  std::optional<Action> act;
  std::optional<bool> checked;  // the last state set, if any
  explicit MenuItem(std::optional<Action> a) : act(a) {}
  std::optional<Action> action() const override { return act; }
  void setState(bool on) override { checked = on; }
};

struct MenuBar : tw::MenuBar {
  std::vector<Menu> menus;
  MenuEvents* events = nullptr;
  int installs = 0, abouts = 0;

  void install(const std::vector<Menu>& m, MenuEvents& e) override {
    menus = m;
    events = &e;
    ++installs;
  }
  void about() override { ++abouts; }

  // Chooses the row with this title, as a click or its key equivalent would.
  void choose(const std::string& title) {
    for (const auto& menu : menus)
      for (const auto& row : menu.rows)
        if (row.title == title && row.action) return events->perform(*row.action);
  }
};

}  // namespace tw::fake
