#include "updater/fetch.h"

#include <memory>
#include <utility>

#include "platform/glib/own.h"

namespace tw::updates {

namespace {

constexpr int kRedirects = 5;
constexpr auto kUriFlags = GUriFlags(SOUP_HTTP_URI_FLAGS);

using glib::Own;
using glib::out;
using glib::own;

std::string amount(std::size_t bytes) {
  if (bytes % (std::size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

bool loopback(const char* host) {
  auto address = own(g_inet_address_new_from_string(host));
  return address && g_inet_address_get_is_loopback(address.get());
}

// One check: the request as it follows redirects and reads the body, bounded in size and in
// time. It owns a cancellable of its own, cancelled with the caller's or when time is up.
struct Request {
  Own<SoupSession> session;
  Own<GCancellable> outer;  // the caller's
  Own<GCancellable> own = glib::own(g_cancellable_new());
  gulong linked = 0;
  Queue* queue = nullptr;
  Ticket deadline = 0;
  Ticket stalling = 0;  // the stall limit's, restarted with every piece
  bool late = false;
  bool stalled = false;
  Limits limits;
  std::string first;     // the location asked for, as the user knows it
  std::string location;  // where the request goes now, after redirects
  int redirects = 0;
  Own<SoupMessage> message;
  Own<GInputStream> stream;
  std::size_t size = 0;  // of the body so far
  std::move_only_function<void(std::string_view)> piece;
  std::move_only_function<void(Result<void>)> done;

  ~Request() {
    if (deadline) queue->cancel(deadline);
    if (stalling) queue->cancel(stalling);
    if (linked) g_cancellable_disconnect(outer.get(), linked);
  }

  bool wanted() const { return !g_cancellable_is_cancelled(outer.get()); }

  // Done once, unless the caller has cancelled.
  void finish(Result<void> outcome) {
    if (wanted()) done(std::move(outcome));
  }

  Failure failed(const Own<GError>& error) const {
    if (stalled)
      return Failure(limits.what + " at " + first + " stalled: nothing arrived for " +
                     std::to_string(limits.stall) + " seconds.");
    if (late)
      return Failure(limits.what + " at " + first + " did not arrive within " +
                     std::to_string(limits.seconds) + " seconds.");
    return Failure(limits.what + " at " + first + " could not be fetched: " +
                   (error ? error->message : "no answer") + ".");
  }
};

void send(std::unique_ptr<Request> r);
void readMore(std::unique_ptr<Request> r);

// A server that holds the connection open and sends nothing is given up after the stall limit,
// counted afresh from each piece, well before the whole fetch's deadline.
void watch(Request& r) {
  if (!r.limits.stall) return;
  r.queue->cancel(r.stalling);
  r.stalling = r.queue->after(r.limits.stall, [&r] {
    r.stalling = 0;
    r.stalled = true;
    g_cancellable_cancel(r.own.get());
  });
}

// Where a redirect points, resolved against the location that answered with it.
Result<std::string> redirect(const Request& r) {
  auto* headers = soup_message_get_response_headers(r.message.get());
  const char* to = soup_message_headers_get_one(headers, "Location");
  if (!to) return Failure(r.limits.what + " at " + r.first + " redirected to no location.");
  if (r.redirects >= kRedirects)
    return Failure(r.limits.what + " at " + r.first + " redirected too many times.");
  auto resolved = own(g_uri_resolve_relative(r.location.c_str(), to, kUriFlags, nullptr));
  if (!resolved)
    return Failure(r.limits.what + " at " + r.first + " redirected to an unreadable location.");
  std::string next = resolved.get();
  if (auto ok = fetchable(next, r.limits.what); !ok) return Failure(ok.error());
  return next;
}

void read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Request> r(static_cast<Request*>(data));
  Own<GError> failure;
  auto chunk = own(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, out(failure)));
  if (!chunk) return r->finish(r->failed(failure));
  gsize size = 0;
  auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk.get(), &size));
  if (size == 0) return r->finish({});
  r->size += size;
  if (r->size > r->limits.bytes)
    return r->finish(Failure(r->limits.what + " at " + r->first + " is larger than " + amount(r->limits.bytes) + "."));
  if (!r->wanted()) return;
  r->piece(std::string_view(bytes, size));
  watch(*r);
  readMore(std::move(r));
}

// The body comes in pieces, each read as it arrives, so a large one is refused once the limit is
// passed, never held whole.
void readMore(std::unique_ptr<Request> r) {
  constexpr gsize kPiece = 64 * 1024;
  auto* stream = r->stream.get();
  auto* cancellable = r->own.get();
  g_input_stream_read_bytes_async(stream, kPiece, G_PRIORITY_DEFAULT, cancellable, read, r.release());
}

void sent(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Request> r(static_cast<Request*>(data));
  Own<GError> failure;
  r->stream = own(soup_session_send_finish(SOUP_SESSION(source), result, out(failure)));
  if (!r->stream) return r->finish(r->failed(failure));
  auto status = soup_message_get_status(r->message.get());
  if (SOUP_STATUS_IS_REDIRECTION(status)) {
    auto next = redirect(*r);
    if (!next) return r->finish(Failure(next.error()));
    r->location = *next;
    ++r->redirects;
    return send(std::move(r));
  }
  if (!SOUP_STATUS_IS_SUCCESSFUL(status)) {
    const char* reason = soup_message_get_reason_phrase(r->message.get());
    return r->finish(Failure(r->limits.what + " at " + r->first + " answered \"" +
                             std::to_string(status) + (reason && *reason ? " " : "") +
                             (reason ? reason : "") + "\"."));
  }
  readMore(std::move(r));
}

void send(std::unique_ptr<Request> r) {
  r->message.reset(soup_message_new(SOUP_METHOD_GET, r->location.c_str()));
  r->stream.reset();
  if (!r->message)
    return r->finish(Failure(r->limits.what + " location \"" + r->location + "\" is not a web address."));
  // Redirects are followed by hand so each target passes the same check as the first location.
  soup_message_add_flags(r->message.get(), SOUP_MESSAGE_NO_REDIRECT);
  auto* session = r->session.get();
  auto* message = r->message.get();
  auto* cancellable = r->own.get();
  soup_session_send_async(session, message, G_PRIORITY_DEFAULT, cancellable, sent, r.release());
}

// A server that sends a byte now and then never trips the session's idle timeout; the whole
// check has a deadline of its own.
void bound(Request& r) {
  // Called off with the caller's cancellable, while the caller (and its queue) still exists.
  r.linked = g_cancellable_connect(r.outer.get(), G_CALLBACK(+[](GCancellable*, Request* r) {
    r->queue->cancel(std::exchange(r->deadline, 0));
    r->queue->cancel(std::exchange(r->stalling, 0));
    g_cancellable_cancel(r->own.get());
  }), &r, nullptr);
  watch(r);
  r.deadline = r.queue->after(r.limits.seconds, [&r] {
    r.deadline = 0;
    r.late = true;
    g_cancellable_cancel(r.own.get());
  });
}

}  // namespace

Result<void> fetchable(const std::string& location, const std::string& what) {
  auto parsed = own(g_uri_parse(location.c_str(), kUriFlags, nullptr));
  auto* uri = parsed.get();
  const char* host = uri ? g_uri_get_host(uri) : nullptr;
  if (!host || !*host)
    return Failure(what + " location \"" + location + "\" is not a web address.");
  const char* scheme = g_uri_get_scheme(uri);
  if (!g_ascii_strcasecmp(scheme, "https")) return {};
  if (!g_ascii_strcasecmp(scheme, "http") && loopback(host)) return {};
  return Failure(what + " at " + location +
                 " was not fetched: feeds and downloads are fetched only over https, or over http from this "
                 "computer's own loopback address.");
}

void fetch(SoupSession* session, const std::string& location, GCancellable* cancellable,
           Queue& queue, Limits limits, std::move_only_function<void(std::string_view)> piece,
           std::move_only_function<void(Result<void>)> done) {
  if (auto ok = fetchable(location, limits.what); !ok) return done(Failure(ok.error()));
  auto r = std::make_unique<Request>();
  r->session = glib::ref(session);
  r->outer = glib::ref(cancellable);
  r->queue = &queue;
  r->limits = limits;
  r->first = r->location = location;
  r->piece = std::move(piece);
  r->done = std::move(done);
  bound(*r);
  send(std::move(r));
}

}  // namespace tw::updates
