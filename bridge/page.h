#pragma once
// Every call the native side makes into the page, on the KR object the page defines. Arguments
// are written as JSON; an entry point the page may lack is called only where the page has it.

#include <memory>
#include <string>

#include "platform/web.h"

namespace tw {

class Page {
 public:
  // The web view comes later than the object and may go again: without one a call goes nowhere.
  explicit Page(const std::unique_ptr<Web>& web) : web_(web) {}

  // Waits for the page's start-up to end; done hears whether it ended well.
  void ready(std::move_only_function<void(Result<Value>)> done);
  void openFile(const std::string& name);
  void pad(const std::string& name, float value);
  void padHere();
  // The last controller the page could play with left; or, when held, one left holding something.
  void padGone(bool held);
  void tablesChanged();
  // The settings file's text was kept under that name in that folder.
  void settingsKept(const std::string& name, const std::string& folder);
  void tablesFolderUnshown(const std::string& folder);
  // A file handed over could not be imported, for that reason.
  void fileUnopened(const std::string& name, const std::string& why);

 private:
  const std::unique_ptr<Web>& web_;
};

}  // namespace tw
