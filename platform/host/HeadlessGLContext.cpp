#include "HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

EGLDisplay openDisplay()
{
    // Draw on this thread only: llvmpipe otherwise keeps rasteriser worker
    // threads for the life of the display (which stays open until exit), and
    // LeakSanitizer's exit-time thread suspension sometimes crashes on them.
    // The frames drawn without a window are small, so the threads buy little.
    // A value given by the caller's environment is kept.
    setenv("LP_NUM_THREADS", "0", 0);
    // No shader disk cache unless the caller's environment asks for one (the
    // test command does, in its build folder): a headless run writes nothing
    // outside the folders it is given.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // Prefer the surfaceless platform: it needs no X server or DRM device.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
            return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
        return d;
    return EGL_NO_DISPLAY;
}

} // namespace

HeadlessGLContext::~HeadlessGLContext()
{
    destroy();
}

bool HeadlessGLContext::fail(const char* what)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, eglGetError());
    m_error = buf;
    destroy();
    return false;
}

bool HeadlessGLContext::create(int width, int height)
{
    destroy();
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY)
        return fail("eglInitialize");
    m_display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("eglBindAPI");

    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5,
        EGL_DEPTH_SIZE, 16,
        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
        return fail("eglChooseConfig");

    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT)
        return fail("eglCreateContext");
    m_context = context;

    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE)
        return fail("eglCreatePbufferSurface");
    m_surface = surface;

    if (!makeCurrent())
        return fail("eglMakeCurrent");
    m_error.clear();
    return true;
}

bool HeadlessGLContext::makeCurrent()
{
    if (!m_context)
        return false;
    return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

void HeadlessGLContext::destroy()
{
    if (!m_display)
        return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface)
        eglDestroySurface(m_display, m_surface);
    if (m_context)
        eglDestroyContext(m_display, m_context);
    // The display stays initialised for the life of the process: it is the
    // same display for every context, and terminating it unloads the GL
    // driver, whose own bookkeeping would then show up as anonymous leaks.
    m_surface = nullptr;
    m_context = nullptr;
    m_display = nullptr;
}

} // namespace host
