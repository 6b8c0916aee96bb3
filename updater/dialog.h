#pragma once
// The updater's dialogs, shown over the program's active window.

#include "updater/updater.h"

namespace tw::updates {

class Dialogs : public Prompt {
 public:
  void upToDate(const std::string& ours) override;
  void available(const Offer& offer, std::move_only_function<void(Choice)> chosen) override;
  void failed(const std::string& message) override;
  void ask(std::move_only_function<void(bool)> answer) override;
};

}  // namespace tw::updates
