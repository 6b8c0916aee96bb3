/*
 * Builds a GDK key event from a KeyEvent holding a macOS key code, modifier flags and the
 * characters typed. The code is looked up as a GDK key value, which decides the hardware key code
 * and whether the key is a modifier. The characters, where printable, decide the key value the
 * event reports. The finished event goes back to the caller, who owns it; nothing is sent from
 * here.
 */
#include "platform/gtk/keys.h"

#include <gdk/gdkkeysyms.h>
#include <glib.h>

#include <cstring>
#include <utility>

namespace tw::gtk {

namespace {

// The macOS virtual key codes of the standard ANSI layout and the keys they stand for here. The
// command key is Control and the control key is Super, as the modifier bits are mapped.
guint keyval(std::uint16_t code) {
  static const std::pair<std::uint16_t, guint> keys[] = {
      {0, GDK_KEY_a}, {1, GDK_KEY_s}, {2, GDK_KEY_d}, {3, GDK_KEY_f}, {4, GDK_KEY_h},
      {5, GDK_KEY_g}, {6, GDK_KEY_z}, {7, GDK_KEY_x}, {8, GDK_KEY_c}, {9, GDK_KEY_v},
      {10, GDK_KEY_section}, {11, GDK_KEY_b}, {12, GDK_KEY_q}, {13, GDK_KEY_w}, {14, GDK_KEY_e},
      {15, GDK_KEY_r}, {16, GDK_KEY_y}, {17, GDK_KEY_t}, {18, GDK_KEY_1}, {19, GDK_KEY_2},
      {20, GDK_KEY_3}, {21, GDK_KEY_4}, {22, GDK_KEY_6}, {23, GDK_KEY_5}, {24, GDK_KEY_equal},
      {25, GDK_KEY_9}, {26, GDK_KEY_7}, {27, GDK_KEY_minus}, {28, GDK_KEY_8}, {29, GDK_KEY_0},
      {30, GDK_KEY_bracketright}, {31, GDK_KEY_o}, {32, GDK_KEY_u}, {33, GDK_KEY_bracketleft},
      {34, GDK_KEY_i}, {35, GDK_KEY_p}, {36, GDK_KEY_Return}, {37, GDK_KEY_l}, {38, GDK_KEY_j},
      {39, GDK_KEY_apostrophe}, {40, GDK_KEY_k}, {41, GDK_KEY_semicolon}, {42, GDK_KEY_backslash},
      {43, GDK_KEY_comma}, {44, GDK_KEY_slash}, {45, GDK_KEY_n}, {46, GDK_KEY_m},
      {47, GDK_KEY_period}, {48, GDK_KEY_Tab}, {49, GDK_KEY_space}, {50, GDK_KEY_grave},
      {51, GDK_KEY_BackSpace}, {53, GDK_KEY_Escape}, {54, GDK_KEY_Control_R},
      {55, GDK_KEY_Control_L}, {56, GDK_KEY_Shift_L}, {57, GDK_KEY_Caps_Lock}, {58, GDK_KEY_Alt_L},
      {59, GDK_KEY_Super_L}, {60, GDK_KEY_Shift_R}, {61, GDK_KEY_Alt_R}, {62, GDK_KEY_Super_R},
      {64, GDK_KEY_F17}, {65, GDK_KEY_KP_Decimal}, {67, GDK_KEY_KP_Multiply},
      {69, GDK_KEY_KP_Add}, {71, GDK_KEY_Num_Lock}, {72, GDK_KEY_AudioRaiseVolume},
      {73, GDK_KEY_AudioLowerVolume}, {74, GDK_KEY_AudioMute}, {75, GDK_KEY_KP_Divide},
      {76, GDK_KEY_KP_Enter}, {78, GDK_KEY_KP_Subtract}, {79, GDK_KEY_F18}, {80, GDK_KEY_F19},
      {81, GDK_KEY_KP_Equal}, {82, GDK_KEY_KP_0}, {83, GDK_KEY_KP_1}, {84, GDK_KEY_KP_2},
      {85, GDK_KEY_KP_3}, {86, GDK_KEY_KP_4}, {87, GDK_KEY_KP_5}, {88, GDK_KEY_KP_6},
      {89, GDK_KEY_KP_7}, {90, GDK_KEY_F20}, {91, GDK_KEY_KP_8}, {92, GDK_KEY_KP_9},
      {96, GDK_KEY_F5}, {97, GDK_KEY_F6}, {98, GDK_KEY_F7}, {99, GDK_KEY_F3}, {100, GDK_KEY_F8},
      {101, GDK_KEY_F9}, {103, GDK_KEY_F11}, {105, GDK_KEY_F13}, {106, GDK_KEY_F16},
      {107, GDK_KEY_F14}, {109, GDK_KEY_F10}, {111, GDK_KEY_F12}, {113, GDK_KEY_F15},
      {114, GDK_KEY_Help}, {115, GDK_KEY_Home}, {116, GDK_KEY_Page_Up}, {117, GDK_KEY_Delete},
      {118, GDK_KEY_F4}, {119, GDK_KEY_End}, {120, GDK_KEY_F2}, {121, GDK_KEY_Page_Down},
      {122, GDK_KEY_F1}, {123, GDK_KEY_Left}, {124, GDK_KEY_Right}, {125, GDK_KEY_Down},
      {126, GDK_KEY_Up},
  };
  // A code missing from the table, such as 52, gives VoidSymbol, which keyEvent takes as no known
  // key.
  for (auto [mac, value] : keys)
    if (mac == code) return value;
  return GDK_KEY_VoidSymbol;
}

GdkModifierType modifiers(std::uint64_t flags) {
  int state = 0;
  // Bit 16 is Caps Lock, the same bit ownFlag gives for that key.
  if (flags & (1 << 16)) state |= GDK_LOCK_MASK;
  if (flags & KeyEvent::shift) state |= GDK_SHIFT_MASK;
  // X11 keymaps commonly put Super on Mod4, so both bits are set for code that tests only one of
  // them.
  if (flags & KeyEvent::control) state |= GDK_SUPER_MASK | GDK_MOD4_MASK;
  if (flags & KeyEvent::option) state |= GDK_MOD1_MASK;
  if (flags & KeyEvent::command) state |= GDK_CONTROL_MASK;
  return GdkModifierType(state);
}

// The modifier bit a modifier key sets, so a modifier event can tell press from release.
std::uint64_t ownFlag(guint value) {
  // These pairs must agree with the key table and with modifiers: code 55 becomes Control_L, so
  // the command flag is the one that tells whether it is down.
  switch (value) {
    case GDK_KEY_Shift_L: case GDK_KEY_Shift_R: return KeyEvent::shift;
    case GDK_KEY_Control_L: case GDK_KEY_Control_R: return KeyEvent::command;
    case GDK_KEY_Super_L: case GDK_KEY_Super_R: return KeyEvent::control;
    case GDK_KEY_Alt_L: case GDK_KEY_Alt_R: return KeyEvent::option;
    case GDK_KEY_Caps_Lock: return 1 << 16;
    default: return 0;
  }
}

guint16 hardwareCode(GdkKeymap* keymap, guint value) {
  glib::Own<GdkKeymapKey> found;
  gint count = 0;
  // A key value can sit on several keys; the first entry is taken, and 0 stands for a value this
  // keymap does not have.
  if (!gdk_keymap_get_entries_for_keyval(keymap, value, glib::out(found), &count) || count <= 0) return 0;
  return static_cast<guint16>(found.get()[0].keycode);
}

}  // namespace

glib::Own<GdkEvent> keyEvent(GtkWidget* window, const KeyEvent& key) {
  auto* gdkWindow = gtk_widget_get_window(window);
  // A widget has no GDK window until it is realized, and an event needs one to be delivered to.
  if (!gdkWindow) return nullptr;
  auto* display = gtk_widget_get_display(window);
  guint value = keyval(key.code);
  // A modifier event does not say which way the key went, so the key's own flag decides: code 56
  // with the shift flag set is a press of Shift_L, and without it a release.
  bool press = key.kind == KeyEvent::Kind::down ||
               (key.kind == KeyEvent::Kind::modifier && (key.flags & ownFlag(value)));
  // A printable character wins over the table, so code 0 with "A" reports GDK_KEY_A and not
  // GDK_KEY_a. Control characters and empty or invalid text keep the table's value: code 36 with a
  // carriage return stays Return.
  guint typed = value;
  if (gunichar c = g_utf8_get_char_validated(key.characters.c_str(), -1);
      key.kind != KeyEvent::Kind::modifier && c != gunichar(-1) && c != gunichar(-2) && c > 0x1f &&
      c != 0x7f)
    typed = gdk_unicode_to_keyval(c);
  // A code missing from the table still makes an event when its character is printable.
  if (value == GDK_KEY_VoidSymbol && typed == GDK_KEY_VoidSymbol) return nullptr;

  auto owned = glib::own(gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE));
  auto* event = owned.get();
  auto& k = event->key;
  // Freeing the event drops its window reference and frees its string, so it must hold a reference
  // and a copy of its own.
  k.window = GDK_WINDOW(g_object_ref(gdkWindow));
  k.send_event = TRUE;
  k.time = GDK_CURRENT_TIME;
  k.state = modifiers(key.flags);
  k.keyval = typed;
  k.string = g_strdup(key.characters.c_str());
  k.length = static_cast<gint>(std::strlen(k.string));
  // Looked up from the table's value and not the typed one, so "a" and "A" come from the same
  // hardware key.
  k.hardware_keycode = hardwareCode(gdk_keymap_get_for_display(display), value);
  k.is_modifier = ownFlag(value) != 0;
  // A display may have no seat at all (a headless compositor): the event then has no device.
  if (auto* seat = gdk_display_get_default_seat(display)) gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
  return owned;
}

}  // namespace tw::gtk
