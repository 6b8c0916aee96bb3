#include "updater/dialog.h"

#include <gtk/gtk.h>

#include "platform/glib/own.h"

namespace tw::updates {

namespace {

enum { kOpen = 1 };

// The feed decides where the button leads, so only web pages are opened.
bool web(const std::string& link) {
  return g_str_has_prefix(link.c_str(), "https://") || g_str_has_prefix(link.c_str(), "http://");
}

GtkWidget* dialog(GtkMessageType type, const std::string& primary, const std::string& secondary) {
  auto* app = g_application_get_default();
  auto* parent = GTK_IS_APPLICATION(app) ? gtk_application_get_active_window(GTK_APPLICATION(app))
                                         : nullptr;
  auto* d = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, type, GTK_BUTTONS_NONE,
                                   "%s", primary.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), "%s", secondary.c_str());
  gtk_window_set_title(GTK_WINDOW(d), "Software Update");
  return d;
}

void show(GtkWidget* d) {
  g_signal_connect(d, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show_all(d);
}

void open(GtkWidget* d, gint response, gpointer link) {
  auto* location = static_cast<const char*>(link);
  glib::Own<GError> error;
  if (response == kOpen && !g_app_info_launch_default_for_uri(location, nullptr, glib::out(error))) {
    auto* parent = gtk_window_get_transient_for(GTK_WINDOW(d));
    auto* note = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING,
                                        GTK_BUTTONS_CLOSE, "The page could not be opened");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(note), "%s: %s", location,
                                             error->message);
    show(note);
  }
  gtk_widget_destroy(d);
}

}  // namespace

void Dialogs::upToDate(const std::string& ours) {
  auto* d = dialog(GTK_MESSAGE_INFO, "You're up to date",
                   "Tiltwick " + ours + " is the newest version available.");
  gtk_dialog_add_button(GTK_DIALOG(d), "OK", GTK_RESPONSE_OK);
  show(d);
}

void Dialogs::available(const Item& item, const std::string& ours) {
  std::string about = "You have version " + ours + ".";
  if (!item.title.empty()) about += "\n\n" + item.title;
  if (!item.date.empty()) about += "\nPublished " + item.date;
  if (!item.minimumSystemVersion.empty())
    about += "\nNeeds system version " + item.minimumSystemVersion + " or later.";
  auto* d = dialog(GTK_MESSAGE_INFO, "Tiltwick " + item.version.text + " is available", about);
  auto link = web(item.link) ? item.link : web(item.url) ? item.url : std::string();
  gtk_dialog_add_button(GTK_DIALOG(d), link.empty() ? "OK" : "Not Now", GTK_RESPONSE_CLOSE);
  if (link.empty()) return show(d);
  gtk_dialog_add_button(GTK_DIALOG(d), "Open Web Page", kOpen);
  gtk_dialog_set_default_response(GTK_DIALOG(d), kOpen);
  g_signal_connect_data(d, "response", G_CALLBACK(open), g_strdup(link.c_str()),
                        [](gpointer p, GClosure*) { g_free(p); }, GConnectFlags(0));
  gtk_widget_show_all(d);
}

void Dialogs::failed(const std::string& message) {
  auto* d = dialog(GTK_MESSAGE_WARNING, "Tiltwick could not check for updates", message);
  gtk_dialog_add_button(GTK_DIALOG(d), "OK", GTK_RESPONSE_OK);
  show(d);
}

}  // namespace tw::updates
