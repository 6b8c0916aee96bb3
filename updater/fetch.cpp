#include "updater/fetch.h"

#include <memory>

#include "platform/glib/own.h"

namespace tw::updates {

namespace {

constexpr int kRedirects = 5;
constexpr auto kUriFlags = GUriFlags(SOUP_HTTP_URI_FLAGS);

using glib::Own;
using glib::out;
using glib::own;

bool loopback(const char* host) {
  auto address = own(g_inet_address_new_from_string(host));
  return address && g_inet_address_get_is_loopback(address.get());
}

struct Request {
  Own<SoupSession> session;
  Own<GCancellable> cancellable;
  std::string first;     // the location asked for, as the user knows it
  std::string location;  // where the request goes now, after redirects
  int redirects = 0;
  Own<SoupMessage> message;
  std::move_only_function<void(Result<std::string>)> done;
};

void send(std::unique_ptr<Request> r);

// Where a redirect points, resolved against the location that answered with it.
Result<std::string> redirect(const Request& r) {
  auto* headers = soup_message_get_response_headers(r.message.get());
  const char* to = soup_message_headers_get_one(headers, "Location");
  if (!to) return Failure("The update feed at " + r.first + " redirected to no location.");
  if (r.redirects >= kRedirects)
    return Failure("The update feed at " + r.first + " redirected too many times.");
  auto resolved = own(g_uri_resolve_relative(r.location.c_str(), to, kUriFlags, nullptr));
  if (!resolved)
    return Failure("The update feed at " + r.first + " redirected to an unreadable location.");
  std::string next = resolved.get();
  if (auto ok = fetchable(next); !ok) return Failure(ok.error());
  return next;
}

void received(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Request> r(static_cast<Request*>(data));
  Own<GError> failure;
  auto body = own(soup_session_send_and_read_finish(SOUP_SESSION(source), result, out(failure)));
  if (g_cancellable_is_cancelled(r->cancellable.get())) return;
  if (!body)
    return r->done(Failure("The update feed at " + r->first + " could not be fetched: " +
                           (failure ? failure->message : "no answer") + "."));
  auto status = soup_message_get_status(r->message.get());
  if (SOUP_STATUS_IS_REDIRECTION(status)) {
    auto next = redirect(*r);
    if (!next) return r->done(Failure(next.error()));
    r->location = *next;
    ++r->redirects;
    return send(std::move(r));
  }
  if (!SOUP_STATUS_IS_SUCCESSFUL(status)) {
    const char* reason = soup_message_get_reason_phrase(r->message.get());
    return r->done(Failure("The update feed at " + r->first + " answered \"" +
                           std::to_string(status) + (reason && *reason ? " " : "") +
                           (reason ? reason : "") + "\"."));
  }
  gsize size = 0;
  auto* text = static_cast<const char*>(g_bytes_get_data(body.get(), &size));
  r->done(std::string(text ? text : "", size));
}

void send(std::unique_ptr<Request> r) {
  r->message.reset(soup_message_new(SOUP_METHOD_GET, r->location.c_str()));
  if (!r->message) {
    auto done = std::move(r->done);
    return done(Failure("The update feed location \"" + r->location + "\" is not a web address."));
  }
  // Redirects are followed by hand so each target passes the same check as the first location.
  soup_message_add_flags(r->message.get(), SOUP_MESSAGE_NO_REDIRECT);
  auto* session = r->session.get();
  auto* message = r->message.get();
  auto* cancellable = r->cancellable.get();
  soup_session_send_and_read_async(session, message, G_PRIORITY_DEFAULT, cancellable, received,
                                   r.release());
}

}  // namespace

Result<void> fetchable(const std::string& location) {
  auto parsed = own(g_uri_parse(location.c_str(), kUriFlags, nullptr));
  auto* uri = parsed.get();
  const char* host = uri ? g_uri_get_host(uri) : nullptr;
  if (!host || !*host)
    return Failure("The update feed location \"" + location + "\" is not a web address.");
  const char* scheme = g_uri_get_scheme(uri);
  if (!g_ascii_strcasecmp(scheme, "https")) return {};
  if (!g_ascii_strcasecmp(scheme, "http") && loopback(host)) return {};
  return Failure("The update feed at " + location +
                 " was not fetched: feeds are fetched only over https, or over http from this "
                 "computer's own loopback address.");
}

void fetch(SoupSession* session, const std::string& location, GCancellable* cancellable,
           std::move_only_function<void(Result<std::string>)> done) {
  if (auto ok = fetchable(location); !ok) return done(Failure(ok.error()));
  auto r = std::make_unique<Request>();
  r->session = glib::ref(session);
  r->cancellable = glib::ref(cancellable);
  r->first = r->location = location;
  r->done = std::move(done);
  send(std::move(r));
}

}  // namespace tw::updates
