#pragma once
// How the values GTK, GDK, cairo and WebKit hand out are freed, for glib::Own.

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/glib/own.h"

namespace tw::glib {

template <>
struct Free<GdkEvent> {
  void operator()(GdkEvent* p) const { gdk_event_free(p); }
};
template <>
struct Free<GdkKeymapKey> {  // an array of them
  void operator()(GdkKeymapKey* p) const { g_free(p); }
};
template <>
struct Free<cairo_surface_t> {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
template <>
struct Free<WebKitScriptMessageReply> {  // a boxed type, not an object
  void operator()(WebKitScriptMessageReply* p) const { webkit_script_message_reply_unref(p); }
};

}  // namespace tw::glib
