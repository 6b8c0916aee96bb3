/*
 * Answers HTTP requests from a table of prepared replies and notes the paths asked for. A Server
 * works on the main context that is the default of the thread making it, so nothing is answered
 * until that context runs. A test on the main thread runs it with spin, which waits for a
 * condition meanwhile. Serving instead gives the server a context and a thread of its own, and
 * hands over the noted paths once that thread has been joined.
 */
#include "updater/server.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <chrono>

namespace tw::updates::test {

namespace {

// A body of one byte at a time that goes on until the client goes away.
void trickle(SoupServerMessage* msg, unsigned every) {
  soup_server_message_set_status(msg, 200, nullptr);
  soup_message_headers_set_encoding(soup_server_message_get_response_headers(msg), SOUP_ENCODING_CHUNKED);
  // The timer can outlive the message, so it holds a weak pointer in a cell of its own. The first
  // tick that finds the cell null frees it and ends the timer.
  auto* alive = new gpointer(msg);  // cleared when the message goes
  g_object_add_weak_pointer(G_OBJECT(msg), alive);
  // On the server's own thread and context: the message belongs to it.
  GSource* timer = g_timeout_source_new(every);
  g_source_set_callback(timer, +[](gpointer data) -> gboolean {
    auto* alive = static_cast<gpointer*>(data);
    if (!*alive) {
      delete alive;
      return G_SOURCE_REMOVE;
    }
    auto* m = static_cast<SoupServerMessage*>(*alive);
    soup_message_body_append(soup_server_message_get_response_body(m), SOUP_MEMORY_STATIC, " ", 1);
    // Lets libsoup write on; without it the new byte would wait in the paused message.
    soup_server_message_unpause(m);
    return G_SOURCE_CONTINUE;
  }, alive, nullptr);
  g_source_attach(timer, g_main_context_get_thread_default());
  g_source_unref(timer);
  // The body is still empty here. Pausing keeps libsoup from ending the response before the first
  // tick.
  soup_server_message_pause(msg);
}

void handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer self) {
  auto* s = static_cast<Server*>(self);
  s->asked.push_back(path);
  auto it = s->answers.find(path);
  if (it == s->answers.end()) return soup_server_message_set_status(msg, 404, nullptr);
  const auto& a = it->second;
  if (!a.location.empty()) return soup_server_message_set_redirect(msg, a.status, a.location.c_str());
  if (a.trickle) return trickle(msg, a.trickle);
  soup_server_message_set_status(msg, a.status, nullptr);
  soup_server_message_set_response(msg, "application/rss+xml", SOUP_MEMORY_COPY, a.body.data(),
                                   a.body.size());
}

}  // namespace

// Port 0 lets the system pick a free one, so the real number is read back from the listening
// address. The null path makes handle take every request.
Server::Server(bool everywhere) : server_(soup_server_new(nullptr, nullptr)) {
  soup_server_add_handler(server_, nullptr, handle, this, nullptr);
  GError* error = nullptr;
  auto options = SOUP_SERVER_LISTEN_IPV4_ONLY;
  if (everywhere)
    soup_server_listen_all(server_, 0, options, &error);
  else
    soup_server_listen_local(server_, 0, options, &error);
  if (error) g_error("cannot listen: %s", error->message);
  GSList* uris = soup_server_get_uris(server_);
  port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

Server::~Server() {
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

std::string Server::at(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

Serving::Serving(std::map<std::string, Answer> answers)
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  std::promise<std::string> ready;
  auto base = ready.get_future();
  thread_ = std::thread([this, &ready, answers = std::move(answers)] {
    // Pushed before the Server is made, so that its sockets belong to context_. The inner block
    // destroys the Server before the context is popped.
    g_main_context_push_thread_default(context_);
    {
      Server server;
      server.answers = answers;
      ready.set_value(server.at(""));
      g_main_loop_run(loop_);
      asked_ = server.asked;
    }
    g_main_context_pop_thread_default(context_);
  });
  base_ = base.get();
}

Serving::~Serving() {
  stop();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

std::vector<std::string> Serving::stop() {
  if (thread_.joinable()) {
    g_main_loop_quit(loop_);
    thread_.join();
  }
  return asked_;
}

bool spin(const std::function<bool()>& until, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The iteration below blocks until some source is ready. This tick wakes it every 10 ms, so that
  // the condition and the deadline are looked at even when nothing else happens.
  guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool met = until();
  while (!met && std::chrono::steady_clock::now() < end) {
    g_main_context_iteration(nullptr, TRUE);
    met = until();
  }
  g_source_remove(tick);
  return met;
}

std::string outsideAddress() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return {};
  std::string found;
  for (auto* a = all; a && found.empty(); a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
    if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found = text;
  }
  freeifaddrs(all);
  return found;
}

}  // namespace tw::updates::test
