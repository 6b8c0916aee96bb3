#pragma once
// Every fake port together, with real files in a temporary folder that is removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "fakes/controllers.h"
#include "fakes/files.h"
#include "fakes/haptics.h"
#include "fakes/menu.h"
#include "fakes/queue.h"
#include "fakes/reply.h"
#include "fakes/shell.h"
#include "fakes/updates.h"
#include "fakes/watch.h"
#include "fakes/window.h"

namespace tw::fake {

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiltwick-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct Platform {
  TempDir temp;
  Toolkit toolkit;
  Queue queue;
  Shell shell;
  Defaults defaults;
  Files files;
  Workspace workspace;
  UpdateFramework framework;
  HotKeys hotKeys;
  Activities activities;
  Cursor cursor;
  MenuBar menuBar;
  Serial rumbleQueue;
  Controllers controllers;
  Serial library;
  Serial names;
  Watcher watcher;

  std::filesystem::path resources() const { return temp.path / "resources"; }
  std::filesystem::path home() const { return temp.path / "home"; }
  std::filesystem::path data() const { return temp.path / "home" / ".local" / "share"; }

  Platform() {
    files.homeFolder = home();
    files.dataFolder = data();
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(resources() / "web");
    std::ofstream(resources() / "web" / "index.html") << "<!doctype html>";
  }

  Ports ports() {
    return {toolkit, queue, shell, defaults, files, workspace, framework,
            hotKeys, activities, cursor, menuBar, rumbleQueue, controllers, library, names, watcher};
  }

  // An App for these arguments (after the program path), not yet launched.
  std::unique_ptr<App> app(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "tiltwick");
    return std::make_unique<App>(ports(), args, temp.path, resources());
  }

  // An App that has finished launching; its web view is the fake one.
  std::unique_ptr<App> launched(std::vector<std::string> args = {}) {
    auto made = app(std::move(args));
    made->launched();
    return made;
  }

  Web& web() { return *toolkit.last->web; }

  // Runs the rumble queue, the library's, the names' and the main queue until none has work left.
  void settle() {
    while (rumbleQueue.drain() + library.drain() + names.drain() + queue.drain() > 0) {
    }
  }

  // What the page would get for fetching "tiltwick:<address>", once the queues have settled.
  Result<Value> fetch(App& app, const std::string& address) {
    Replies replies;
    app.fetched(address, replies.make());
    settle();
    if (replies.got.size() != 1) return Failure(std::to_string(replies.got.size()) + " replies");
    return replies.got[0];
  }
};

}  // namespace tw::fake
