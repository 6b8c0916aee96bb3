#pragma once
// Folder watches the test sets off by hand.

#include <map>

#include "platform/watch.h"

namespace tw::fake {

struct Watcher : tw::Watcher {
  std::map<std::filesystem::path, std::function<void()>> folders;  // those watched now

  struct Held : Watch {
    Watcher* owner;
    std::filesystem::path folder;
    Held(Watcher* o, std::filesystem::path f) : owner(o), folder(std::move(f)) {}
    ~Held() override { owner->folders.erase(folder); }
  };

  std::unique_ptr<Watch> input(const std::filesystem::path&, std::function<void(bool)>) override {
    return nullptr;
  }
  std::unique_ptr<Watch> folder(const std::filesystem::path& folder, std::function<void()> fn) override {
    folders[folder] = std::move(fn);
    return std::make_unique<Held>(this, folder);
  }
  // Tells the watch on the folder that something in it changed.
  void touch(const std::filesystem::path& folder) {
    if (auto found = folders.find(folder); found != folders.end()) found->second();
  }
};

}  // namespace tw::fake
