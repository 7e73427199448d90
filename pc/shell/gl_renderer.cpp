/*
 * Finds the name of a display's GL renderer through EGL. It opens a fresh connection to the
 * platform's default display. If Mesa's driver query is available and reports a software driver,
 * it returns that name. Otherwise it makes a tiny OpenGL ES context current and reads GL_RENDERER
 * from it. Display and Context own their EGL objects and release them in reverse order of
 * creation. Any failure yields an empty string.
 */
#include "shell/gl_renderer.hpp"

#include <EGL/egl.h>

#include <EGL/eglext.h>

#include <string_view>

namespace zumi {

namespace {

constexpr unsigned gl_renderer_name = 0x1F01;  // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned);
using GetDriverName = const char* (*)(EGLDisplay);

EGLenum egl_platform(GlPlatform platform) {
    switch (platform) {
        case GlPlatform::x11: return EGL_PLATFORM_X11_KHR;
        case GlPlatform::wayland: return EGL_PLATFORM_WAYLAND_KHR;
    }
    // The switch has no default, so a value outside the two enumerators falls back to X11.
    return EGL_PLATFORM_X11_KHR;
}

// A new connection to the platform's display that the environment names, opened for the time of
// the reading.
class Display {
  public:
    explicit Display(GlPlatform platform)
        : display_(eglGetPlatformDisplay(egl_platform(platform), EGL_DEFAULT_DISPLAY, nullptr)) {
        // A display that fails to initialise counts as none, so the destructor never terminates it
        // and the caller returns empty.
        if (display_ != EGL_NO_DISPLAY && !eglInitialize(display_, nullptr, nullptr)) {
            display_ = EGL_NO_DISPLAY;
        }
    }
    ~Display() {
        if (display_ != EGL_NO_DISPLAY) eglTerminate(display_);
        // Releases this thread's EGL state even when no display was opened.
        eglReleaseThread();
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    EGLDisplay get() const { return display_; }

  private:
    EGLDisplay display_;
};

// Mesa names a display's driver without a context. Its software driver ("swrast", "kms_swrast")
// settles the question before the costly start of a software context (LLVM and its threads).
std::string mesa_software_driver(EGLDisplay display) {
    // The driver query is an extension; without it the result is empty, which means "not known to
    // be software", and the caller goes on to a context.
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!extensions ||
        std::string_view(extensions).find("EGL_MESA_query_driver") == std::string_view::npos) {
        return {};
    }
    auto driver_name =
        reinterpret_cast<GetDriverName>(eglGetProcAddress("eglGetDisplayDriverName"));
    const char* driver = driver_name ? driver_name(display) : nullptr;
    // Matching "swrast" anywhere covers both "swrast" and "kms_swrast"; a hardware driver's name
    // returns empty so a context is still made.
    if (!driver || std::string_view(driver).find("swrast") == std::string_view::npos) return {};
    return driver;
}

// An OpenGL ES context made current on a 1×1 off-screen surface: the least every EGL offers.
class Context {
  public:
    explicit Context(EGLDisplay display) : display_(display) {
        const EGLint config_wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        // On any failure current_ stays false, so renderer() answers empty and the destructor
        // skips unbinding.
        if (!eglBindAPI(EGL_OPENGL_ES_API) ||
            !eglChooseConfig(display_, config_wanted, &config, 1, &configs) || configs < 1) {
            return;
        }
        const EGLint context_wanted[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_wanted);
        const EGLint surface_size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config, surface_size);
        // Current only when the context, the surface and the binding all succeeded.
        current_ = context_ != EGL_NO_CONTEXT && surface_ != EGL_NO_SURFACE &&
                   eglMakeCurrent(display_, surface_, surface_, context_);
    }

    ~Context() {
        // Unbinds before destroying, so the surface and context are no longer current when they
        // go.
        if (current_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    }

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::string renderer() const {
        if (!current_) return {};
        // glGetString is looked up at run time through EGL.
        auto get_string = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
        const unsigned char* text = get_string ? get_string(gl_renderer_name) : nullptr;
        return text ? reinterpret_cast<const char*>(text) : "";
    }

  private:
    EGLDisplay display_;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    bool current_ = false;
};

}  // namespace

std::string gl_renderer_name(GlPlatform platform) {
    Display display(platform);
    if (display.get() == EGL_NO_DISPLAY) return {};
    if (std::string driver = mesa_software_driver(display.get()); !driver.empty()) return driver;
    // The temporary Context is destroyed at the end of this statement, before display's destructor
    // terminates the display it uses.
    return Context(display.get()).renderer();
}

}  // namespace zumi
