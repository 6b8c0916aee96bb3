#pragma once
// A self-test run: the script the page runs once it is ready, the folder the run writes to, and
// the commands only such a run takes.

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/queue.h"
#include "platform/shell.h"
#include "platform/web.h"

namespace tw {

class App;

struct Testing {
  std::filesystem::path script;
  std::filesystem::path out;
  bool operator==(const Testing&) const = default;
};

class SelfTest {
 public:
  SelfTest(App& app, Testing paths, Files& files, Queue& queue, Shell& shell, std::filesystem::path cwd);

  // The output folder, which holds the run's support and tables folders too.
  const std::filesystem::path& out() const { return paths_.out; }

  // Runs the script and ends the program with its outcome written.
  void run();
  // The commands of a self-test run: "open", "key" and the resize and snapshot ("size").
  void op(const std::string& op, const Message& msg, Reply reply);

 private:
  void key(const Message& msg, Reply reply);
  void resize(const Message& msg, Reply reply);

  App& app_;
  Testing paths_;
  Files& files_;
  Queue& queue_;
  Shell& shell_;
  std::filesystem::path cwd_;
};

}  // namespace tw
