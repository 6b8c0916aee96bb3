/*
 * Supplies the main menu and carries out what the player picks from it. A table pairs rows with
 * actions, and installing it names the application as the receiver; a choice comes back as that
 * action and is passed to the menu bar, shell, web view, window or update code. The menu is
 * installed as the first step of launching, before window and web view exist, so those routes
 * check for them.
 */
#include "app/app.h"

namespace tw {

namespace {

constexpr unsigned cmd = modifier::command;

MenuRow separator() { return {"-", std::nullopt, "", 0}; }

std::vector<Menu> rows() {
  using enum Action;
  // By gettext custom N_ only marks a label for the catalogs and leaves the text as written, so
  // nothing is translated here.
  return {
      {"Tiltwick",
       {
           {N_("About Tiltwick"), about, "", cmd},
           {N_("Check for Updates\u2026"), checkForUpdates, "", cmd},
           {N_("Check for Updates Automatically"), toggleAutoUpdates, "", cmd},
           separator(),
           {N_("Hide Tiltwick"), hide, "h", cmd},
           {N_("Quit Tiltwick"), terminate, "q", cmd},
       }},
      {N_("Edit"),
       {
           {N_("Undo"), undo, "z", cmd},
           {N_("Redo"), redo, "z", cmd | modifier::shift},
           separator(),
           {N_("Cut"), cut, "x", cmd},
           {N_("Copy"), copy, "c", cmd},
           {N_("Paste"), paste, "v", cmd},
           {N_("Select All"), selectAll, "a", cmd},
       }},
      {N_("Window"),
       {
           {N_("Minimize"), miniaturize, "m", cmd},
           {N_("Close"), close, "w", cmd},
           {N_("Full Screen"), toggleFullScreen, "f", cmd | modifier::control},
       }},
  };
}

}  // namespace

void App::menus() { ports_.menuBar.install(rows(), *this); }

// Each action goes to the object that would handle it: the application, the web view, the
// window or the update integration. Without that object the action does nothing.
void App::perform(Action action) {
  auto edit = [this](Edit command) {
    if (web) web->edit(command);
  };
  // Every action used in the table above has a case here; a new row needs one too, or choosing it
  // does nothing.
  switch (action) {
    case Action::about: return ports_.menuBar.about();
    // An action arrives without its menu item, so there is no sender to pass on.
    case Action::checkForUpdates: return checkForUpdates(nullptr);
    case Action::toggleAutoUpdates: return toggleAutoUpdates(nullptr);
    case Action::terminate: return ports_.shell.terminate();
    case Action::undo: return edit(Edit::undo);
    case Action::redo: return edit(Edit::redo);
    case Action::cut: return edit(Edit::cut);
    case Action::copy: return edit(Edit::copy);
    case Action::paste: return edit(Edit::paste);
    case Action::selectAll: return edit(Edit::selectAll);
    // Hiding has no route of its own: both rows minimize the window.
    case Action::hide:
    case Action::miniaturize:
      if (window) window->minimize();
      return;
    case Action::close:
      if (window) window->close();
      return;
    case Action::toggleFullScreen:
      if (window) window->toggleFullScreen();
      return;
  }
}

}  // namespace tw
