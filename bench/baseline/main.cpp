// The bare WebKitGTK host that Tiltwick is measured against: one window, one web view and one
// "kickrail" handler with reply, answering with the same kind of value Tiltwick gives from the
// same files. It takes the same command line (`--selftest SCRIPT OUT`) and the same
// TILTWICK_RESOURCES, so that both are started, driven and timed the same way.

#include <gtk/gtk.h>
#include <unistd.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "baseline/pads.h"

namespace {

// The run's paths and the web view, kept at file scope because the callbacks that use them are
// registered with null user data. main fills them in before the loop starts.
struct Host {
  std::string script;  // empty outside self-test mode
  std::string out;
  // In self-test mode this is the same folder as out, so settings and tables land beside the
  // result.
  std::string support;
  std::string tables;
  WebKitWebView* view = nullptr;
};

Host host;
bool playing = false;

// A missing property and one that is not a string both give an empty string, so callers cannot
// tell them from empty text.
std::string property(JSCValue* object, const char* name) {
  JSCValue* v = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    text = s;
    g_free(s);
  }
  g_object_unref(v);
  return text;
}

// Only a real boolean true counts: a missing property, 1 or "true" gives false.
bool flag(JSCValue* object, const char* name) {
  JSCValue* v = jsc_value_object_get_property(object, name);
  bool on = jsc_value_is_boolean(v) && jsc_value_to_boolean(v);
  g_object_unref(v);
  return on;
}

// Takes over the caller's reference to value: it is dropped here once the reply has been given, so
// callers must not release it again.
void answer(WebKitScriptMessageReply* reply, JSCValue* value) {
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

// The file's bytes as a page string, or nullptr.
JSCValue* fileText(JSCContext* context, const std::string& file) {
  gchar* data = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file.c_str(), &data, &length, nullptr)) return nullptr;
  GBytes* bytes = g_bytes_new_take(data, length);
  JSCValue* text = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  return text;
}

// Answers with an array of {file, json} objects in file-name order. A folder that cannot be
// opened, as before the first save, gives an empty array.
void list(JSCContext* context, WebKitScriptMessageReply* reply) {
  std::vector<std::string> names;
  if (GDir* dir = g_dir_open(host.tables.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(dir))
      if (g_str_has_suffix(name, ".pinball") || g_str_has_suffix(name, ".kickrail"))
        names.emplace_back(name);
    g_dir_close(dir);
  }
  std::vector<std::pair<std::string, std::string>> keyed;
  for (auto& name : names) {
    // The key compares runs of digits as numbers, so "Ramp 2" sorts before "Ramp 10", which plain
    // byte order would reverse. Names with equal keys are then ordered by the name itself.
    char* key = g_utf8_collate_key_for_filename(name.c_str(), -1);
    keyed.emplace_back(key, std::move(name));
    g_free(key);
  }
  std::sort(keyed.begin(), keyed.end());

  JSCValue* array = jsc_value_new_array(context, G_TYPE_NONE);
  guint i = 0;
  for (const auto& [key, name] : keyed) {
    JSCValue* entry = jsc_value_new_object(context, nullptr, nullptr);
    JSCValue* file = jsc_value_new_string(context, name.c_str());
    JSCValue* json = fileText(context, host.tables + "/" + name);
    // An unreadable file stays in the list with empty text, since the calls below need a real
    // value.
    if (!json) json = jsc_value_new_string(context, "");
    jsc_value_object_set_property(entry, "file", file);
    jsc_value_object_set_property(entry, "json", json);
    jsc_value_object_set_property_at_index(array, i++, entry);
    g_object_unref(file);
    g_object_unref(json);
    g_object_unref(entry);
  }
  answer(reply, array);
}

// As Tiltwick must write a table or its settings: to a temporary file, flushed to disk, then
// renamed into place.
void write(const std::string& file, const std::string& text) {
  g_file_set_contents_full(file.c_str(), text.data(), gssize(text.size()), G_FILE_SET_CONTENTS_CONSISTENT, 0666,
                           nullptr);
}

// Answers {file: name} after writing, or {exists: true} when the name is taken and "over" is not
// true; the old file then stays as it was. "Comet" becomes "Comet.pinball", and the reply carries
// the completed name.
void save(JSCContext* context, JSCValue* body, WebKitScriptMessageReply* reply) {
  std::string name = property(body, "name");
  if (!g_str_has_suffix(name.c_str(), ".pinball")) name += ".pinball";
  std::string target = host.tables + "/" + name;
  JSCValue* result = jsc_value_new_object(context, nullptr, nullptr);
  JSCValue* entry;
  const char* key = "file";
  if (g_file_test(target.c_str(), G_FILE_TEST_EXISTS) && !flag(body, "over")) {
    key = "exists";
    entry = jsc_value_new_boolean(context, TRUE);
  } else {
    std::string json = property(body, "json");
    g_mkdir_with_parents(host.tables.c_str(), 0755);
    write(target, json);
    entry = jsc_value_new_string(context, name.c_str());
  }
  jsc_value_object_set_property(result, key, entry);
  g_object_unref(entry);
  answer(reply, result);
}

void rumble(JSCContext* context, JSCValue* body, WebKitScriptMessageReply* reply) {
  auto number = [body](const char* name, double otherwise) {
    JSCValue* v = jsc_value_object_get_property(body, name);
    double n = jsc_value_is_number(v) ? jsc_value_to_double(v) : otherwise;
    g_object_unref(v);
    return n;
  };
  // The callback refers to this function's locals, so it must run before baseline::rumble returns.
  // Strengths that are missing or not numbers count as 0, such a duration as 50.
  baseline::rumble(number("left", 0), number("right", 0), number("ms", 50),
                   [&](const char* report) { answer(reply, jsc_value_new_string(context, report)); });
}

void setSettings(JSCContext* context, JSCValue* body, WebKitScriptMessageReply* reply) {
  std::string json = property(body, "json");
  g_mkdir_with_parents(host.support.c_str(), 0755);
  write(host.support + "/settings.json", json);
  answer(reply, jsc_value_new_boolean(context, TRUE));
}

// Picks the command by the message's "op". A body that is no object has an empty op and ends in
// the error branch, which rejects the page's promise. TRUE tells WebKit that the message was
// handled.
gboolean message(WebKitUserContentManager*, JSCValue* body, WebKitScriptMessageReply* reply, gpointer) {
  JSCContext* context = jsc_value_get_context(body);
  std::string op = jsc_value_is_object(body) ? property(body, "op") : "";
  if (op == "getSettings") {
    JSCValue* text = fileText(context, host.support + "/settings.json");
    answer(reply, text ? text : jsc_value_new_string(context, "{}"));
  } else if (op == "setSettings") {
    setSettings(context, body, reply);
  } else if (op == "list") {
    list(context, reply);
  } else if (op == "save") {
    save(context, body, reply);
  } else if (op == "rumble") {
    rumble(context, body, reply);
  } else if (op == "playing") {
    playing = flag(body, "on");
    answer(reply, jsc_value_new_boolean(context, TRUE));
  } else {
    webkit_script_message_reply_return_error_message(reply, ("unknown: " + op).c_str());
  }
  return TRUE;
}

// Ends the process with status 0 even after a failed script, so the outcome has to be read from
// result.txt. _exit does not flush stdio, hence the flush before it.
void finish(const std::string& result) {
  std::string file = host.out + "/result.txt";
  g_file_set_contents(file.c_str(), result.data(), gssize(result.size()), nullptr);
  std::fflush(nullptr);
  _exit(0);
}

void ran(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    std::string text = std::string("FAILED ") + error->message + "\n";
    g_error_free(error);
    return finish(text);
  }
  // A string is written as it is and any other value as JSON, so {a: 1} gives {"a":1}. undefined
  // has no JSON form and comes back as null, which the next line turns into a word.
  char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
  std::string out = std::string(text ? text : "undefined") + "\n";
  g_free(text);
  g_object_unref(value);
  finish(out);
}

// The text runs as the body of an async function, so it may use await and return, and done gets
// the settled result.
void call(const std::string& body, GAsyncReadyCallback done) {
  webkit_web_view_call_async_javascript_function(host.view, body.data(), gssize(body.size()), nullptr,
                                                 nullptr, nullptr, nullptr, done, nullptr);
}

// Starts the self-test script once the wait for the page has ended. The script runs even if that
// wait failed, so the run still reaches a result.
void ready(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  if (JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error))
    g_object_unref(v);
  else
    g_error_free(error);
  if (host.script.empty()) return;
  gchar* body = nullptr;
  // A script that cannot be read is replaced by one returning a fixed text, so the run still ends
  // and leaves a result file.
  if (!g_file_get_contents(host.script.c_str(), &body, nullptr, nullptr)) body = g_strdup("return 'no script'");
  call(body, ran);
  g_free(body);
}

// WebKit runs no module that a file page names beside it, so the page imports its modules from
// "tiltwick:/page/", as Tiltwick serves them: the page's folder, read as it is.
void script(WebKitURISchemeRequest* request, gpointer folder) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  gchar* text = nullptr;
  gsize length = 0;
  // The substr keeps the slash after "page": with the folder "web", "/page/app.js" reads
  // "web/app.js". Two dots in a row are refused anywhere, even in a name such as "a..b.js".
  if (path.rfind("/page/", 0) != 0 || path.find("..") != std::string::npos ||
      !g_file_get_contents((static_cast<const char*>(folder) + path.substr(5)).c_str(), &text, &length, nullptr)) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such script");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GInputStream* stream = g_memory_input_stream_new_from_data(text, gssize(length), g_free);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(length));
  webkit_uri_scheme_response_set_content_type(response, "text/javascript; charset=utf-8");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // A page loaded from a file has an opaque origin, sent as "null"; module imports are subject to
  // CORS, and this header admits them.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "null");
  // The response takes over the headers, so they are not released below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Must run before the page loads, as its imports use this scheme. It sets up the default context,
// which the view shares because main names no other. The registration owns the copied folder
// string and frees it.
void serveScripts(const std::string& folder) {
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "tiltwick", script, g_strdup(folder.c_str()), g_free);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_local(security, "tiltwick");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "tiltwick");
}

// The load event does not wait for the page's own asynchronous start-up, so KR.app.ready is
// awaited before a script is run.
void changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) call("await KR.app.ready; return true", ready);
}

// The same content size as Tiltwick's window, so both paint the same number of pixels: its page
// size, 1440 × 875, scaled down only where the work area is smaller. The bench checks that the
// two viewports agree.
void size(GtkWindow* window, bool testing) {
  int width = 1440, height = 875;
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  // There may be no primary monitor, as on Wayland; the first one then stands in.
  if (!monitor && display && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (!testing && monitor) {
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    // A work area of 1920 by 800 gives min(1, 1.333, 0.914), hence 1317 by 800.
    double scale = std::min({1.0, area.width / double(width), area.height / double(height)});
    width = int(std::lround(scale * width));
    height = int(std::lround(scale * height));
  }
  gtk_window_set_default_size(window, width, height);
  // An offscreen window is sized by what its child requests, so the view must exist before this is
  // called.
  if (testing) gtk_widget_set_size_request(GTK_WIDGET(host.view), width, height);
}

}  // namespace

int main(int argc, char** argv) {
  // GTK removes the options it knows from argv, so the arguments are looked at only afterwards.
  gtk_init(&argc, &argv);
  bool testing = argc >= 4 && std::strcmp(argv[1], "--selftest") == 0;
  if (testing) {
    host.script = argv[2];
    host.out = argv[3];
    host.support = host.out;
  } else {
    host.support = std::string(g_get_user_data_dir()) + "/Tiltwick";
  }
  host.tables = host.support + "/Tables";
  const char* resources = std::getenv("TILTWICK_RESOURCES");
  std::string folder = std::string(resources ? resources : ".") + "/web";
  std::string page = folder + "/index.html";
  serveScripts(folder);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Connected before the handler is registered, so no message can arrive unheard. The part after
  // "::" must equal the registered name.
  g_signal_connect(content, "script-message-with-reply-received::kickrail", G_CALLBACK(message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "kickrail", nullptr);
  host.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_signal_connect(host.view, "load-changed", G_CALLBACK(changed), nullptr);

  GtkWidget* window = testing ? gtk_offscreen_window_new() : gtk_window_new(GTK_WINDOW_TOPLEVEL);
  size(GTK_WINDOW(window), testing);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(host.view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  // Real controllers stay out of a self-test, as they do in Tiltwick.
  if (!testing) baseline::pads(host.view);

  gchar* uri = g_filename_to_uri(page.c_str(), nullptr, nullptr);
  webkit_web_view_load_uri(host.view, uri);
  g_free(uri);
  gtk_main();
  return 0;
}
