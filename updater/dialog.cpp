#include "updater/dialog.h"

#include <gtk/gtk.h>

#include "platform/glib/own.h"
#include "platform/glib/words.h"
#include "updater/notes.h"

namespace tw::updates {

namespace {

enum { kSkip = 1, kLater, kGet, kNo, kYes };

using glib::words;

// A translated sentence with its blanks, each "%s", filled in in order.
std::string filled(const char* english, std::initializer_list<std::string> values) {
  std::string text = words(english);
  std::size_t at = 0;
  for (const auto& value : values) {
    at = text.find("%s", at);
    if (at == text.npos) break;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

// The program's active window, else its first: before the window is first activated there is no
// active one, and a dialog without a parent opens in a corner, or behind the window.
GtkWindow* parent() {
  auto* app = g_application_get_default();
  if (!GTK_IS_APPLICATION(app)) return nullptr;
  if (auto* active = gtk_application_get_active_window(GTK_APPLICATION(app))) return active;
  GList* windows = gtk_application_get_windows(GTK_APPLICATION(app));
  return windows ? GTK_WINDOW(windows->data) : nullptr;
}

GtkWidget* dialog(GtkMessageType type, const std::string& primary, const std::string& secondary) {
  auto* d = gtk_message_dialog_new(parent(), GTK_DIALOG_DESTROY_WITH_PARENT, type, GTK_BUTTONS_NONE,
                                   "%s", primary.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), "%s", secondary.c_str());
  gtk_window_set_title(GTK_WINDOW(d), words("Software Update"));
  gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER_ON_PARENT);
  return d;
}

void show(GtkWidget* d) {
  g_signal_connect(d, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show_all(d);
}

void open(GtkWindow* parent, const char* location) {
  glib::Own<GError> error;
  if (g_app_info_launch_default_for_uri(location, nullptr, glib::out(error))) return;
  auto* note = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING,
                                      GTK_BUTTONS_CLOSE, "%s", words("The page could not be opened"));
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(note), "%s: %s", location,
                                           error->message);
  show(note);
}

// A link in the notes opens the desktop's browser when clicked, and only a web page.
gboolean clicked(GtkLabel* label, const char* uri, gpointer) {
  if (webAddress(uri)) open(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(label))), uri);
  return TRUE;
}

// Whether GtkLabel takes the markup: Pango's own markup, and links, which GtkLabel takes out
// before Pango sees the rest. Links become spans for Pango to check the nesting.
bool labelMarkup(const std::string& markup) {
  std::string plain;
  for (std::size_t at = 0; at < markup.size();) {
    auto next = markup.find('<', at);
    plain.append(markup, at, next - at);
    if (next == markup.npos) break;
    auto end = markup.find('>', next);
    if (end == markup.npos) return false;
    auto tag = std::string_view(markup).substr(next, end + 1 - next);
    plain += tag.starts_with("<a ") ? "<span>" : tag == "</a>" ? "</span>" : std::string(tag);
    at = end + 1;
  }
  return pango_parse_markup(plain.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr);
}

// The notes under the text, scrolled when long.
void addNotes(GtkWidget* d, const std::string& markup) {
  auto* label = gtk_label_new(nullptr);
  // Made from the feed by the notes converter; should it still not parse, it shows as written.
  if (labelMarkup(markup)) {
    gtk_label_set_markup(GTK_LABEL(label), markup.c_str());
  } else {
    auto valid = glib::own(g_utf8_make_valid(markup.c_str(), -1));
    gtk_label_set_text(GTK_LABEL(label), valid.get());
  }
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
  gtk_widget_set_can_focus(label, FALSE);
  gtk_widget_set_name(label, "notes");
  g_signal_connect(label, "activate-link", G_CALLBACK(clicked), nullptr);
  auto* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
  gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled), 320);
  gtk_container_add(GTK_CONTAINER(scrolled), label);
  auto* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(d));
  gtk_box_pack_start(GTK_BOX(area), scrolled, TRUE, TRUE, 0);
}

// Return and Space go to the harmless button: a key pressed for the game never opens anything.
void harmless(GtkWidget* d, int response) {
  gtk_dialog_set_default_response(GTK_DIALOG(d), response);
  gtk_widget_show_all(d);
  gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(d), response));
}

// The dialog holds the answer's function, freed with it.
template <class F>
void respond(GtkWidget* d, F f) {
  auto* held = new F(std::move(f));
  g_object_set_data_full(G_OBJECT(d), "tiltwick-respond", held, glib::drop<F>);
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer f) {
    (*static_cast<F*>(f))(d, response);
    gtk_widget_destroy(GTK_WIDGET(d));
  }), held);
}

}  // namespace

// What a check found replaces what the last one found: checks in a row leave one dialog.
void Dialogs::result(GtkWidget* d) {
  if (result_) gtk_widget_destroy(result_);
  result_ = d;
  g_object_add_weak_pointer(G_OBJECT(d), reinterpret_cast<gpointer*>(&result_));
}

// Shown at once, so that a slow feed never leaves the player wondering; closing it calls the
// check off as Cancel does.
void Dialogs::checking(std::move_only_function<void()> cancel) {
  auto* d = dialog(GTK_MESSAGE_OTHER, words("Checking for updates…"), "");
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), nullptr);
  gtk_dialog_add_button(GTK_DIALOG(d), words("Cancel"), GTK_RESPONSE_CANCEL);
  respond(d, [cancel = std::move(cancel)](GtkDialog*, gint) mutable { cancel(); });
  result(d);
  gtk_widget_show_all(d);
}

void Dialogs::upToDate(const std::string& ours) {
  auto* d = dialog(GTK_MESSAGE_INFO, words("You're up to date"),
                   filled("Tiltwick %s is the newest version available.", {ours}));
  gtk_dialog_add_button(GTK_DIALOG(d), words("OK"), GTK_RESPONSE_OK);
  result(d);
  show(d);
}

void Dialogs::available(const Offer& offer, std::move_only_function<void(Choice)> chosen) {
  std::string about = offer.critical ? std::string(words("This is an important update.")) + "\n" : "";
  about += filled("You have version %s.", {offer.ours});
  if (!offer.item.title.empty()) about += "\n\n" + offer.item.title;
  if (!offer.item.date.empty()) about += "\n" + filled("Published %s", {offer.item.date});
  auto* d = dialog(GTK_MESSAGE_INFO, filled("Tiltwick %s is available", {offer.version}), about);
  if (!offer.notes.empty()) addNotes(d, offer.notes);
  if (!offer.critical) gtk_dialog_add_button(GTK_DIALOG(d), words("Skip This Version"), kSkip);
  gtk_dialog_add_button(GTK_DIALOG(d), words("Remind Me Later"), kLater);
  if (offer.download) gtk_dialog_add_button(GTK_DIALOG(d), words("Download"), kGet);
  else if (!offer.page.empty()) gtk_dialog_add_button(GTK_DIALOG(d), words("Open Web Page"), kGet);
  auto page = offer.download ? std::string() : offer.page;
  respond(d, [chosen = std::move(chosen), page](GtkDialog* d, gint response) mutable {
    auto choice = response == kSkip ? Choice::skip : response == kGet ? Choice::get : Choice::later;
    if (choice == Choice::get && !page.empty()) open(gtk_window_get_transient_for(GTK_WINDOW(d)), page.c_str());
    chosen(choice);
  });
  result(d);
  harmless(d, kLater);
}

void Dialogs::failed(const std::string& message) {
  auto* d = dialog(GTK_MESSAGE_WARNING, words("Tiltwick could not check for updates"), message);
  gtk_dialog_add_button(GTK_DIALOG(d), words("OK"), GTK_RESPONSE_OK);
  result(d);
  show(d);
}

void Dialogs::ask(std::move_only_function<void(bool)> answer) {
  auto* d = dialog(GTK_MESSAGE_QUESTION, words("Check for updates automatically?"),
                   filled("Tiltwick can look for a newer version once a day. You can change this at any "
                          "time with \"%s\" in the menu.",
                          {words("Check for Updates Automatically")}));
  gtk_dialog_add_button(GTK_DIALOG(d), words("Don't Check"), kNo);
  gtk_dialog_add_button(GTK_DIALOG(d), words("Check Automatically"), kYes);
  // Closed without an answer, the question comes again at the next start.
  respond(d, [answer = std::move(answer)](GtkDialog*, gint response) mutable {
    if (response == kYes || response == kNo) answer(response == kYes);
  });
  harmless(d, kNo);
}

// Cancel stops the download; closing the window only hides it, and it never comes back for
// this download, so nothing of it pops up over a game the player went back to.
void Dialogs::downloading(std::move_only_function<void()> cancel) {
  if (progress_) gtk_widget_destroy(progress_);
  progress_ = dialog(GTK_MESSAGE_OTHER, words("Downloading the update"), "");
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(progress_), nullptr);
  bar_ = gtk_progress_bar_new();
  gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(bar_), TRUE);
  gtk_widget_set_name(bar_, "progress");
  gtk_box_pack_start(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(progress_))), bar_,
                     FALSE, FALSE, 0);
  g_object_add_weak_pointer(G_OBJECT(progress_), reinterpret_cast<gpointer*>(&progress_));
  g_object_add_weak_pointer(G_OBJECT(bar_), reinterpret_cast<gpointer*>(&bar_));
  gtk_dialog_add_button(GTK_DIALOG(progress_), words("Cancel"), GTK_RESPONSE_CANCEL);
  respond(progress_, [cancel = std::move(cancel)](GtkDialog*, gint response) mutable {
    if (response == GTK_RESPONSE_CANCEL) cancel();
  });
  gtk_widget_show_all(progress_);
}

void Dialogs::progress(std::uint64_t got, std::uint64_t total) {
  if (!bar_) return;
  auto text = glib::own(g_format_size(got));
  auto of = glib::own(g_format_size(total));
  auto label = filled("%s of %s", {text.get(), of.get()});
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar_), total ? double(got) / double(total) : 0);
  gtk_progress_bar_set_text(GTK_PROGRESS_BAR(bar_), label.c_str());
}

// A checked download goes to the desktop, which opens it with the installer for its type.
void Dialogs::downloaded(Result<std::filesystem::path> file) {
  if (progress_) gtk_widget_destroy(progress_);
  if (!file) {
    auto* d = dialog(GTK_MESSAGE_WARNING, words("The update could not be downloaded"), file.error());
    gtk_dialog_add_button(GTK_DIALOG(d), words("OK"), GTK_RESPONSE_OK);
    return show(d);
  }
  auto uri = glib::own(g_filename_to_uri(file->c_str(), nullptr, nullptr));
  glib::Own<GError> error;
  if (uri && g_app_info_launch_default_for_uri(uri.get(), nullptr, glib::out(error))) return;
  auto* d = dialog(GTK_MESSAGE_INFO, words("The update is downloaded"),
                   filled("It is saved as %s; open it with your package installer.",
                          {file->string() + (error ? std::string(" (") + error->message + ")" : "")}));
  gtk_dialog_add_button(GTK_DIALOG(d), words("OK"), GTK_RESPONSE_OK);
  show(d);
}

}  // namespace tw::updates
