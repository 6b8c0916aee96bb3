#pragma once
// The main menu: its rows, the actions they send, and the menu items that ask the program
// whether they are enabled.

#include <optional>
#include <string>
#include <vector>

namespace tw {

// What a menu row does; each action is routed to the object that handles it.
enum class Action {
  about,
  checkForUpdates,
  toggleAutoUpdates,
  hide,
  terminate,
  undo,
  redo,
  cut,
  copy,
  paste,
  selectAll,
  miniaturize,
  close,
  toggleFullScreen,
};

// Marks a title for the translators' template; the menus show it in the user's language.
constexpr const char* N_(const char* english) { return english; }

// Key-modifier bits of a row's mask.
namespace modifier {
constexpr unsigned command = 1u << 20;
constexpr unsigned shift = 1u << 17;
constexpr unsigned control = 1u << 18;
}  // namespace modifier

// One row of a menu; a row titled "-" is a separator.
struct MenuRow {
  std::string title;
  std::optional<Action> action;
  std::string key;  // empty for none
  unsigned mask = 0;
  bool operator==(const MenuRow&) const = default;
};

struct Menu {
  std::string title;
  std::vector<MenuRow> rows;
  bool operator==(const Menu&) const = default;
};

// A key of the game's, as the shortcuts window lists it.
struct KeyRow {
  std::string title;  // what it does, in the user's language
  std::string keys;   // its keys, as GTK accelerators apart by spaces: "Shift_L z"
  bool operator==(const KeyRow&) const = default;
};

// A menu item being validated as its menu opens.
struct MenuItem {
  virtual ~MenuItem() = default;
  // The item's action, if it has one.
  virtual std::optional<Action> action() const = 0;
  // Shows or clears the item's check mark.
  virtual void setState(bool on) = 0;
};

// What the menus tell their owner. Called on the main thread.
struct MenuEvents {
  virtual ~MenuEvents() = default;
  // The user chose an item with this action, from its menu or by its key equivalent.
  virtual void perform(Action action) = 0;
  // Whether the item is enabled; asked each time its menu opens.
  virtual bool validateMenuItem(MenuItem& item) = 0;
};

struct MenuBar {
  virtual ~MenuBar() = default;
  // Installs the menus, in order, as the program's main menu; their key equivalents work from
  // then on, whether or not a menu is open.
  virtual void install(const std::vector<Menu>& menus, MenuEvents& events) = 0;
  // Shows the program's about dialog: its name, version and licence.
  virtual void about() = 0;
  // The language the menus are shown in, as a language tag ("de", "pt-BR"); "en" where they
  // show the titles as given. The page's own texts follow it.
  virtual std::string language() = 0;
  // The game's keys, listed beside the menus' wherever the program lists its keys.
  virtual void keys(std::vector<KeyRow> rows) = 0;
};

}  // namespace tw
