#pragma once
// Ownership of what GLib and the libraries on it hand out. Own<T> frees each type the way its
// library says; out(owner) lets a C call fill an owner through an out-parameter (GError**, gchar**).

#include <glib-object.h>

#include <memory>

namespace tw::glib {

// A GObject (GFile, JSCValue, SoupSession, ...) unless a type below says otherwise.
template <class T>
struct Free {
  void operator()(T* p) const { g_object_unref(p); }
};
template <>
struct Free<gchar> {
  void operator()(gchar* p) const { g_free(p); }
};
template <>
struct Free<guchar> {  // raw bytes, such as a window property's
  void operator()(guchar* p) const { g_free(p); }
};
template <>
struct Free<gchar*> {  // a NULL-terminated string vector
  void operator()(gchar** p) const { g_strfreev(p); }
};
template <>
struct Free<GError> {
  void operator()(GError* p) const { g_error_free(p); }
};
template <>
struct Free<GBytes> {
  void operator()(GBytes* p) const { g_bytes_unref(p); }
};
template <>
struct Free<GVariant> {
  void operator()(GVariant* p) const { g_variant_unref(p); }
};
template <>
struct Free<GKeyFile> {
  void operator()(GKeyFile* p) const { g_key_file_free(p); }
};
template <>
struct Free<GDateTime> {
  void operator()(GDateTime* p) const { g_date_time_unref(p); }
};
template <>
struct Free<GMappedFile> {
  void operator()(GMappedFile* p) const { g_mapped_file_unref(p); }
};
template <>
struct Free<GUri> {
  void operator()(GUri* p) const { g_uri_unref(p); }
};
template <>
struct Free<GSource> {
  void operator()(GSource* p) const { g_source_unref(p); }
};

template <>
struct Free<GThreadPool> {  // drops the tasks that have not begun, waits for those that have
  void operator()(GThreadPool* p) const { g_thread_pool_free(p, TRUE, TRUE); }
};

template <class T>
using Own = std::unique_ptr<T, Free<T>>;

// The destroy notify of a C++ value handed to a C call as its data: the call frees it so.
template <class T>
void drop(gpointer p) {
  delete static_cast<T*>(p);
}

// Takes over a reference or allocation the caller was given.
template <class T>
Own<T> own(T* p) {
  return Own<T>(p);
}

// Shares a GObject the caller does not own.
template <class T>
Own<T> ref(T* p) {
  return Own<T>(p ? static_cast<T*>(g_object_ref(p)) : nullptr);
}

// The out-parameter; the owner takes what the call left in it when the full expression ends.
template <class T>
class Out {
 public:
  explicit Out(Own<T>& owner) : owner_(owner) {}
  Out(const Out&) = delete;
  ~Out() {
    if (raw_) owner_.reset(raw_);
  }
  operator T**() { return &raw_; }

 private:
  Own<T>& owner_;
  T* raw_ = nullptr;
};

template <class T>
Out<T> out(Own<T>& owner) {
  return Out<T>(owner);
}

}  // namespace tw::glib
