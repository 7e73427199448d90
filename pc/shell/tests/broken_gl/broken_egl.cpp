// A stand-in for a faulty GL driver, preloaded into a program: opening an EGL display crashes
// (SIGSEGV) or, built with BROKEN_EGL_HANGS, never returns. The thread that hangs is named
// "driver-hangs", so that a test sees whether anything of the program is still in there.

#include <EGL/egl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

extern "C" EGLBoolean eglInitialize(EGLDisplay, EGLint*, EGLint*) {
#ifdef BROKEN_EGL_HANGS
    prctl(PR_SET_NAME, "driver-hangs");
    for (;;) pause();
#else
    raise(SIGSEGV);
    return EGL_FALSE;
#endif
}
