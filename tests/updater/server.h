#pragma once
// An HTTP server on this computer for the updater to talk to, run by the test's main loop.

#include <libsoup/soup.h>

#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace tw::updates::test {

struct Answer {
  int status = 200;
  std::string body;
  std::string location;  // for redirects
  unsigned trickle = 0;  // milliseconds between single bytes of a body that never ends; 0 for none
};

inline Answer ok(std::string body) { return {200, std::move(body), ""}; }
inline Answer moved(std::string to) { return {302, "", std::move(to)}; }
inline Answer trickling(unsigned every) { return {200, "", "", every}; }

class Server {
 public:
  // Listens on 127.0.0.1 only, or on every address of the computer.
  explicit Server(bool everywhere = false);
  ~Server();

  int port() const { return port_; }
  // "http://127.0.0.1:port" followed by the path.
  std::string at(const std::string& path) const;

  std::map<std::string, Answer> answers;  // by path; others are 404
  std::vector<std::string> asked;         // the path of every request, in order

 private:
  SoupServer* server_;
  int port_ = 0;
};

// A server with its own main loop on a thread of its own, for a test that waits on something else.
class Serving {
 public:
  explicit Serving(std::map<std::string, Answer> answers);
  ~Serving();

  const std::string& base() const { return base_; }  // "http://127.0.0.1:port"
  // Stops the server and answers the path of every request it had.
  std::vector<std::string> stop();

 private:
  GMainContext* context_;
  GMainLoop* loop_;
  std::string base_;
  std::vector<std::string> asked_;
  std::thread thread_;
};

// Runs the main loop until the condition holds or the seconds have passed; false on time out.
bool spin(const std::function<bool()>& until, double seconds);

// The first IPv4 address of this computer that is not a loopback one; empty when it has none.
std::string outsideAddress();

}  // namespace tw::updates::test
