#include "platform/gtk/fetched.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gtk/own.h"

namespace tw::gtk {

namespace {

using glib::Own;
using glib::own;

constexpr const char* kScheme = "tiltwick";
constexpr const char* kFetching = "tiltwick-fetching";

// The page's process takes in WebKit's 8 KiB pieces at about 200 MB/s here, and a reply to a
// message waits behind every piece sent before it. Sent at half that pace, no more than a couple
// of milliseconds of pieces are ever ahead of a reply.
constexpr gint64 kPace = 100 << 20;  // bytes a second
constexpr gint64 kAhead = 2000;      // microseconds of pieces let ahead at once

// A text read out at that pace, a piece per turn of the main loop and only when nothing else
// waits, so that the page's messages and drawing go first.
struct TextStream {
  GInputStream parent;
  std::string* text;
  Queue* queue;
  gsize at;
  gint64 due;  // when the pieces handed out so far are due to have been taken in
};

struct TextStreamClass {
  GInputStreamClass parent;
};

G_DEFINE_TYPE(TextStream, text_stream, G_TYPE_INPUT_STREAM)

TextStream* self(gpointer stream) { return reinterpret_cast<TextStream*>(stream); }

gssize readText(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  auto* s = self(stream);
  gsize n = std::min(count, s->text->size() - s->at);
  std::memcpy(buffer, s->text->data() + s->at, n);
  s->at += n;
  return static_cast<gssize>(n);
}

struct Piece {
  void* buffer;
  gsize count;
};

void givePiece(GTask* task) {
  auto* piece = static_cast<Piece*>(g_task_get_task_data(task));
  auto* stream = G_INPUT_STREAM(g_task_get_source_object(task));
  g_task_return_int(task, readText(stream, piece->buffer, piece->count, nullptr, nullptr));
}

void readTextAsync(GInputStream* stream, void* buffer, gsize count, int, GCancellable* cancellable,
                   GAsyncReadyCallback done, gpointer data) {
  auto task = own(g_task_new(stream, cancellable, done, data));
  g_task_set_task_data(task.get(), new Piece{buffer, count}, glib::drop<Piece>);
  auto* s = self(stream);
  auto now = g_get_monotonic_time();
  s->due = std::max(s->due, now) + static_cast<gint64>(count) * G_USEC_PER_SEC / kPace;
  auto wait = s->due - now - kAhead;
  s->queue->whenIdle(double(std::max<gint64>(wait, 0)) / G_USEC_PER_SEC,
                     [task = std::move(task)] { givePiece(task.get()); });
}

gssize readTextFinish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

void finalizeText(GObject* object) {
  glib::drop<std::string>(self(object)->text);
  G_OBJECT_CLASS(text_stream_parent_class)->finalize(object);
}

void text_stream_init(TextStream*) {}

void text_stream_class_init(TextStreamClass* type) {
  auto* input = G_INPUT_STREAM_CLASS(type);
  input->read_fn = readText;
  input->read_async = readTextAsync;
  input->read_finish = readTextFinish;
  G_OBJECT_CLASS(type)->finalize = finalizeText;
}

// A module script is run only when it comes as one.
const char* contentType(WebKitURISchemeRequest* request, const Result<Value>& r) {
  if (!r || !r->is_string()) return "application/json";
  return std::string_view(webkit_uri_scheme_request_get_path(request)).ends_with(".js") ? "text/javascript; charset=utf-8"
                                                                                         : "text/plain; charset=utf-8";
}

// The reply as the response: a string as its text, any other value as JSON, an error as a failed
// response whose status text it is. The text is handed over, not copied.
void respond(WebKitURISchemeRequest* request, Queue& queue, Result<Value> r) {
  auto* text = new std::string(r ? (r->is_string() ? std::move(r->get_ref<std::string&>()) : r->dump()) : "");
  auto stream = own(G_INPUT_STREAM(g_object_new(text_stream_get_type(), nullptr)));
  self(stream.get())->text = text;
  self(stream.get())->queue = &queue;
  auto response = own(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(text->size())));
  webkit_uri_scheme_response_set_content_type(response.get(), contentType(request, r));
  if (!r) webkit_uri_scheme_response_set_status(response.get(), 500, r.error().c_str());
  // Each fetch is a new answer, never one kept from before.
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "null");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Responds once; a reply dropped unanswered still ends the page's fetch.
class Response {
 public:
  Response(WebKitURISchemeRequest* request, Queue& queue) : request_(glib::ref(request)), queue_(&queue) {}
  Response(Response&&) noexcept = default;
  ~Response() {
    if (request_) respond(request_.get(), *queue_, Failure("no reply"));
  }

  void operator()(Result<Value> r) { respond(std::exchange(request_, nullptr).get(), *queue_, std::move(r)); }

 private:
  Own<WebKitURISchemeRequest> request_;
  Queue* queue_;
};

void received(WebKitURISchemeRequest* request, gpointer) {
  auto* view = webkit_uri_scheme_request_get_web_view(request);
  auto* fetching = view ? static_cast<Fetching*>(g_object_get_data(G_OBJECT(view), kFetching)) : nullptr;
  if (!fetching) {
    auto error = own(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CLOSED, "the page is gone"));
    return webkit_uri_scheme_request_finish_error(request, error.get());
  }
  // The address as the page meant it: a table's file name comes percent-encoded.
  auto path = own(g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr));
  fetching->events.fetched(path ? path.get() : "", Reply(Response(request, fetching->queue)));
}

}  // namespace

void serveFetched(WebKitWebContext* context) {
  static WebKitWebContext* served = nullptr;
  if (std::exchange(served, context) == context) return;
  webkit_web_context_register_uri_scheme(context, kScheme, received, nullptr, nullptr);
  // Only the page's own files may fetch it, as they alone post to the native side.
  webkit_security_manager_register_uri_scheme_as_local(webkit_web_context_get_security_manager(context), kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context), kScheme);
}

void setFetching(WebKitWebView* view, Fetching* fetching) {
  g_object_set_data(G_OBJECT(view), kFetching, fetching);
}

}  // namespace tw::gtk
