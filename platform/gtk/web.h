#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "platform/glib/own.h"
#include "platform/gtk/fetched.h"
#include "platform/queue.h"
#include "platform/web.h"
#include "platform/window.h"

namespace tw::gtk {

// The WebKitGTK web view with the "kickrail" handler, reporting to its events.
class WebView : public Web {
 public:
  WebView(WebEvents& events, Queue& queue, Color background);
  ~WebView() override;

  GtkWidget* widget() const;

  void evaluate(const std::string& script) override;
  void call(const std::string& body, const Value& args,
            std::move_only_function<void(Result<Value>)> done) override;
  void snapshot(std::move_only_function<void(Result<std::string>)> done) override;
  void reload() override;
  void load(const std::filesystem::path& file) override;
  void edit(Edit command) override;
  void accelerate(bool on) override;

 private:
  struct Hooks;
  WebEvents& events_;
  Queue& queue_;
  Fetching fetching_{events_, queue_};
  glib::Own<WebKitUserContentManager> content_;
  glib::Own<GtkWidget> view_;
  bool failed_ = false;  // the current load failed, so its end is no finished navigation
  std::shared_ptr<unsigned> ends_ = std::make_shared<unsigned>(0);  // page processes that ended
};

}  // namespace tw::gtk
