#pragma once

// GLib passes work between threads under locks built on raw futex calls, which ThreadSanitizer
// cannot see. These two mark such a hand-over, so that the sanitizer sees the work's data as
// passed on, not raced over, and checks what each side does with it; they cost nothing in
// other builds.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace tw::glib {

// Called by the side that passes `data` on, before the GLib call that passes it.
inline void handOver([[maybe_unused]] void* data) {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(data);
#endif
}

// Called by the side that receives `data`, before it touches it.
inline void takeOver([[maybe_unused]] void* data) {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(data);
#endif
}

}  // namespace tw::glib
