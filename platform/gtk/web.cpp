#include "platform/gtk/web.h"

#include <webkit2/webkit2.h>

#include "platform/gtk/fetched.h"
#include "platform/gtk/jsvalue.h"
#include "platform/gtk/own.h"
#include "platform/text.h"

namespace tw::gtk {

namespace {

WebKitWebView* kit(const glib::Own<GtkWidget>& w) { return WEBKIT_WEB_VIEW(w.get()); }

using glib::Own;
using glib::out;
using glib::own;

std::string describe(const Own<GError>& error) { return error ? error->message : "unknown error"; }

// Answers the page once; a reply that is dropped unanswered still settles the page's promise.
class Answer {
 public:
  Answer(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(own(webkit_script_message_reply_ref(reply))), context_(glib::ref(context)) {}
  Answer(Answer&&) noexcept = default;
  Answer(const Answer&) = delete;
  ~Answer() {
    if (reply_) send(Failure("no reply"));
  }

  void operator()(Result<Value> r) { send(std::move(r)); }

 private:
  void send(Result<Value> r) {
    if (!reply_) return;
    if (r) {
      auto js = toJS(context_.get(), *r);
      r = {};  // a long text is not held a third time while WebKit copies it to the page
      webkit_script_message_reply_return_value(reply_.get(), js.get());
    } else {
      // WebKit takes the message as a C string, which would end at a NUL unseen.
      webkit_script_message_reply_return_error_message(reply_.get(), visibleNuls(r.error()).c_str());
    }
    reply_.reset();
    context_.reset();
  }

  Own<WebKitScriptMessageReply> reply_;
  Own<JSCContext> context_;
};

template <class Fn>
struct Pending {
  Fn done;
};

}  // namespace

struct WebView::Hooks {
  static gboolean message(WebKitUserContentManager*, JSCValue* js, WebKitScriptMessageReply* reply,
                          gpointer self) {
    auto* web = static_cast<WebView*>(self);
    web->events_.message(JSMessage(js), Reply(Answer(reply, jsc_value_get_context(js))));
    return TRUE;
  }

  static void changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* web = static_cast<WebView*>(self);
    if (event == WEBKIT_LOAD_STARTED) web->failed_ = false;
    if (event == WEBKIT_LOAD_FINISHED && !web->failed_) web->events_.finished();
  }

  static gboolean failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self) {
    static_cast<WebView*>(self)->failed_ = true;
    return FALSE;
  }

  static gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision,
                         WebKitPolicyDecisionType type, gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (static_cast<WebView*>(self)->events_.decide(uri ? uri : ""))
      webkit_policy_decision_use(decision);
    else
      webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static void terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
    auto* web = static_cast<WebView*>(self);
    ++*web->ends_;
    web->events_.terminated();
  }
};

WebView::WebView(WebEvents& events, Queue& queue, Color background)
    : events_(events), queue_(queue) {
  content_ = own(webkit_user_content_manager_new());
  g_signal_connect(content_.get(), "script-message-with-reply-received::kickrail",
                   G_CALLBACK(Hooks::message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), "kickrail",
                                                                          nullptr);
  view_ = own(GTK_WIDGET(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content_.get(), nullptr))));

  serveFetched(webkit_web_view_get_context(kit(view_)));
  setFetching(kit(view_), &fetching_);

  auto* settings = webkit_web_view_get_settings(kit(view_));
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  GdkRGBA rgba{background.red, background.green, background.blue, background.alpha};
  webkit_web_view_set_background_color(kit(view_), &rgba);

  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(Hooks::changed), this);
  g_signal_connect(view_.get(), "load-failed", G_CALLBACK(Hooks::failed), this);
  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(Hooks::decide), this);
  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(Hooks::terminated), this);
}

// The window may keep the view, and the view its content manager, after this goes.
WebView::~WebView() {
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  setFetching(kit(view_), nullptr);
}

GtkWidget* WebView::widget() const { return view_.get(); }

void WebView::evaluate(const std::string& script) {
  webkit_web_view_evaluate_javascript(kit(view_), script.data(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

namespace {

// WebKit fails the calls a page's process was running when that process ends, with an invalid
// result, just before it reports the end. Such a call was cut short, not failed: it is dropped, for
// the page is loaded again and its calls are made anew. The other failures of that kind (a value
// the page cannot hand over) are told once the end had time to be reported.
constexpr double kEndGrace = 0.1;  // seconds

using Done = std::move_only_function<void(Result<Value>)>;

struct Call {
  Done done;
  Queue& queue;
  std::shared_ptr<unsigned> ends;  // the web view's count of ended page processes
  unsigned before;                 // that count when the call began
  std::string error;

  bool cutShort() const { return *ends != before; }
};

void failLater(std::unique_ptr<Call> call) {
  auto& queue = call->queue;
  queue.after(kEndGrace, [call = std::move(call)] {
    if (!call->cutShort()) call->done(Failure(call->error));
  });
}

}  // namespace

void WebView::call(const std::string& body, const Value& args, Done done) {
  auto* pending = new Call{std::move(done), queue_, ends_, *ends_, {}};
  webkit_web_view_call_async_javascript_function(
      kit(view_), body.data(), static_cast<gssize>(body.size()), toVariant(args), nullptr, nullptr,
      nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        Own<GError> error;
        auto js = own(webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, out(error)));
        if (js) return call->done(fromJS(js.get()));
        bool invalid = g_error_matches(error.get(), WEBKIT_JAVASCRIPT_ERROR,
                                       WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT);
        call->error = describe(error);
        if (call->cutShort()) return;
        if (invalid) return failLater(std::move(call));
        call->done(Failure(call->error));
      },
      pending);
}

void WebView::snapshot(std::move_only_function<void(Result<std::string>)> done) {
  using Fn = std::move_only_function<void(Result<std::string>)>;
  auto* pending = new Pending<Fn>{std::move(done)};
  webkit_web_view_get_snapshot(
      kit(view_), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Pending<Fn>> pending(static_cast<Pending<Fn>*>(data));
        Own<GError> error;
        auto surface = own(webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, out(error)));
        if (!surface) return pending->done(Failure(describe(error)));
        std::string png;
        auto status = cairo_surface_write_to_png_stream(
            surface.get(),
            [](void* out, const unsigned char* data, unsigned int length) {
              static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
              return CAIRO_STATUS_SUCCESS;
            },
            &png);
        if (status != CAIRO_STATUS_SUCCESS) return pending->done(Failure(cairo_status_to_string(status)));
        pending->done(std::move(png));
      },
      pending);
}

void WebView::reload() { webkit_web_view_reload(kit(view_)); }

void WebView::edit(Edit command) {
  static constexpr const char* kNames[] = {
      WEBKIT_EDITING_COMMAND_UNDO, WEBKIT_EDITING_COMMAND_REDO,  WEBKIT_EDITING_COMMAND_CUT,
      WEBKIT_EDITING_COMMAND_COPY, WEBKIT_EDITING_COMMAND_PASTE, WEBKIT_EDITING_COMMAND_SELECT_ALL,
  };
  webkit_web_view_execute_editing_command(kit(view_), kNames[static_cast<int>(command)]);
}

void WebView::accelerate(bool on) {
  webkit_settings_set_hardware_acceleration_policy(
      webkit_web_view_get_settings(kit(view_)),
      on ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

// WebKitGTK lets a file page read the files beside it without being told a folder.
void WebView::load(const std::filesystem::path& file) {
  auto uri = own(g_filename_to_uri(file.c_str(), nullptr, nullptr));
  if (uri) webkit_web_view_load_uri(kit(view_), uri.get());
}

}  // namespace tw::gtk
