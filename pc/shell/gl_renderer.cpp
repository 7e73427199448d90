#include "shell/gl_renderer.hpp"

#include <EGL/egl.h>

#include <thread>

namespace zumi {

namespace {

constexpr unsigned gl_renderer_name = 0x1F01;  // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned);

// A context made current on a 1×1 off-screen surface: the least every EGL offers.
class Context {
  public:
    Context() : display_(eglGetDisplay(EGL_DEFAULT_DISPLAY)) {
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            display_ = EGL_NO_DISPLAY;
            return;
        }
        const EGLint config_wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        if (!eglBindAPI(EGL_OPENGL_ES_API) ||
            !eglChooseConfig(display_, config_wanted, &config, 1, &configs) || configs < 1) {
            return;
        }
        const EGLint context_wanted[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_wanted);
        const EGLint surface_size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config, surface_size);
        current_ = context_ != EGL_NO_CONTEXT && surface_ != EGL_NO_SURFACE &&
                   eglMakeCurrent(display_, surface_, surface_, context_);
    }

    ~Context() {
        if (display_ == EGL_NO_DISPLAY) return;
        if (current_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        eglTerminate(display_);
        eglReleaseThread();
    }

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::string renderer() const {
        if (!current_) return {};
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

std::shared_future<std::string> read_gl_renderer() {
    std::promise<std::string> renderer;
    std::shared_future<std::string> answer = renderer.get_future().share();
    std::thread([renderer = std::move(renderer)]() mutable {
        Context context;
        renderer.set_value(context.renderer());
    }).detach();
    return answer;
}

}  // namespace zumi
