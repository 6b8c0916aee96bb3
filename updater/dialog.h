#pragma once
// The updater's dialogs, shown over the program's active window.

#include "updater/updater.h"

namespace tw::updates {

class Dialogs : public Prompt {
 public:
  void upToDate(const std::string& ours) override;
  void available(const Item& item, const std::string& ours) override;
  void failed(const std::string& message) override;
};

}  // namespace tw::updates
