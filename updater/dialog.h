#pragma once
// The updater's dialogs, shown over the program's active window.

#include <gtk/gtk.h>

#include "updater/updater.h"

namespace tw::updates {

class Dialogs : public Prompt {
 public:
  void checking(std::move_only_function<void()> cancel) override;
  void upToDate(const std::string& ours) override;
  void available(const Offer& offer, std::move_only_function<void(Choice)> chosen) override;
  void failed(const std::string& message) override;
  void ask(std::move_only_function<void(bool)> answer) override;
  void downloading(std::move_only_function<void()> cancel) override;
  void progress(std::uint64_t got, std::uint64_t total) override;
  void downloaded(Result<std::filesystem::path> file) override;

 private:
  void result(GtkWidget* d);

  GtkWidget* result_ = nullptr;    // what the last check found, while it is shown
  GtkWidget* progress_ = nullptr;  // the download's window, while one runs and it is open
  GtkWidget* bar_ = nullptr;       // its progress bar
};

}  // namespace tw::updates
