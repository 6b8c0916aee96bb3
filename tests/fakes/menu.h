#pragma once
// A menu bar that keeps what was installed and lets the test choose an item.

#include <string>
#include <vector>

#include "platform/menu.h"

namespace tw::fake {

struct MenuBar : tw::MenuBar {
  std::vector<Menu> menus;
  MenuEvents* events = nullptr;
  int installs = 0, abouts = 0;
  std::string shownIn = "en";

  void install(const std::vector<Menu>& m, MenuEvents& e) override {
    menus = m;
    events = &e;
    ++installs;
  }
  void about() override { ++abouts; }
  std::string language() override { return shownIn; }
  std::vector<KeyRow> gameKeys;
  void keys(std::vector<KeyRow> rows) override { gameKeys = std::move(rows); }

  // Types the key equivalent: the one row that has it performs its action. False when no row,
  // or more than one, has it.
  bool press(const std::string& key, unsigned mask) {
    const MenuRow* found = nullptr;
    for (const auto& menu : menus)
      for (const auto& row : menu.rows)
        if (row.action && row.key == key && row.mask == mask) {
          if (found) return false;
          found = &row;
        }
    if (found) events->perform(*found->action);
    return found;
  }

  // Chooses the row with this title, as a click or its key equivalent would.
  void choose(const std::string& title) {
    for (const auto& menu : menus)
      for (const auto& row : menu.rows)
        if (row.title == title && row.action) return events->perform(*row.action);
  }
};

}  // namespace tw::fake
