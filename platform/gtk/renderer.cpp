/*
 * Reads the GL driver's renderer text through a short-lived EGL context that draws to no surface.
 * A display is chosen and initialised, a context is made current on it and the text is copied;
 * context and display are then released in that order. Where a step fails, the result is empty.
 */
#include "platform/gtk/renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace tw::gtk {

namespace {

constexpr unsigned kRendererName = 0x1F01;  // GL_RENDERER

// Matches whole names in a space-separated list: "EGL_KHR_image" found inside "EGL_KHR_image_base"
// is passed over, and the search goes on behind it.
bool has(const char* extensions, const char* name) {
  if (!extensions) return false;
  for (const char* at = extensions; (at = std::strstr(at, name)); at += std::strlen(name)) {
    char after = at[std::strlen(name)];
    if ((at == extensions || at[-1] == ' ') && (after == ' ' || after == '\0')) return true;
  }
  return false;
}

EGLDisplay display() {
  // Without a display this asks for client extensions; an EGL lacking them answers null, which
  // has() takes as none.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (has(client, "EGL_MESA_platform_surfaceless"))
    if (EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr))
      return d;
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// A context needing no surface; a pbuffer configuration where configless contexts are missing.
EGLContext context(EGLDisplay d) {
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  const char* extensions = eglQueryString(d, EGL_EXTENSIONS);
  if (!has(extensions, "EGL_KHR_surfaceless_context")) return EGL_NO_CONTEXT;
  EGLConfig config = nullptr;
  if (!has(extensions, "EGL_KHR_no_config_context") && !has(extensions, "EGL_MESA_configless_context")) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLint count = 0;
    // The call can succeed with no match, so the count is tested too.
    if (!eglChooseConfig(d, wanted, &config, 1, &count) || count < 1) return EGL_NO_CONTEXT;
  }
  return eglCreateContext(d, config, EGL_NO_CONTEXT, attributes);
}

}  // namespace

std::optional<std::string> glRenderer() {
  EGLDisplay d = display();
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return std::nullopt;
  std::optional<std::string> name;
  // eglCreateContext makes its context for the API bound here.
  if (eglBindAPI(EGL_OPENGL_ES_API)) {
    EGLContext c = context(d);
    if (c != EGL_NO_CONTEXT) {
      using GetString = const unsigned char* (*)(unsigned);
      auto getString = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
      if (getString && eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c))
        if (const unsigned char* text = getString(kRendererName)) name = reinterpret_cast<const char*>(text);
      // A context still current would outlive eglDestroyContext, so it is let go first.
      eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(d, c);
    }
  }
  eglTerminate(d);
  eglReleaseThread();
  return name;
}

}  // namespace tw::gtk
