#pragma once
// The embedded web view that shows the game page, and what it reports back.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace tw {

// A body the page posted, read where it lies: an entry is looked up when it is asked for, and the
// body is never copied as a whole.
struct Message {
  // What an entry holds; none when it is absent or holds anything else.
  enum class Kind { none, string, boolean, number };

  virtual ~Message() = default;
  // Whether the body is a dictionary with string keys.
  virtual bool dictionary() const = 0;
  // What the entry under the key holds.
  virtual Kind kind(std::string_view key) const = 0;
  // The entry's value, asked for only after kind() said it holds one of that kind. string() suits
  // short strings such as names; text() suits long ones such as a table's text, kept where they lie.
  virtual std::string string(std::string_view key) const = 0;
  virtual Text text(std::string_view key) const = 0;
  virtual bool boolean(std::string_view key) const = 0;
  virtual double number(std::string_view key) const = 0;
};

// What the web view tells its owner. Called on the main thread.
struct WebEvents {
  virtual ~WebEvents() = default;
  // A main-frame load finished without failing.
  virtual void finished() = 0;
  // The page proposes a navigation or a new window to this location; true lets it happen.
  virtual bool decide(const std::string& location) = 0;
  // The page's process ended.
  virtual void terminated() = 0;
  // The page posted this body to "kickrail"; the reply reaches the page exactly once.
  virtual void message(const Message& body, Reply reply) = 0;
  // The page fetched "tiltwick:<address>"; a string reply is the response's text, sent in pieces
  // at a pace the page's process keeps up with, and an error fails the response.
  virtual void fetched(const std::string& address, Reply reply) = 0;
};

// The editing commands of the web view, acting on the page's focused element or selection.
enum class Edit { undo, redo, cut, copy, paste, selectAll };

struct Web {
  virtual ~Web() = default;
  // Runs script text in the main frame, ignoring its result and errors.
  virtual void evaluate(const std::string& script) = 0;
  // Runs the text as the body of an async function whose locals are the entries of args
  // (an object); done gets the awaited value or the error's description, and is dropped uncalled
  // when the page's process ends first.
  virtual void call(const std::string& body, const Value& args,
                    std::move_only_function<void(Result<Value>)> done) = 0;
  // Takes a picture of the visible page; done gets it as PNG bytes or the error.
  virtual void snapshot(std::move_only_function<void(Result<std::string>)> done) = 0;
  // Loads the current page again.
  virtual void reload() = 0;
  // Loads a local file; the page may read the files beside it.
  virtual void load(const std::filesystem::path& file) = 0;
  // Runs the editing command in the page.
  virtual void edit(Edit command) = 0;
  // Composites the page through GL when on, draws it on the CPU without compositing when off.
  virtual void accelerate(bool on) = 0;
};

}  // namespace tw
