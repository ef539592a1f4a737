#pragma once

// An OpenGL ES 1.1 context without a window: an EGL pbuffer on Mesa's
// surfaceless platform (falling back to the default display). The GL view
// renders into framebuffer objects of its own on top of it, as it does on
// the handheld; tests use it to draw and read pixels back.

#include <string>

namespace host {

class HeadlessGLContext {
public:
    HeadlessGLContext() = default;
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    /// Creates the display, a GL ES 1.1 context and a pbuffer of the given
    /// size, and makes them current. False (with error()) when any step fails.
    bool create(int width, int height);
    /// Makes the context current on this thread again.
    bool makeCurrent();
    /// Releases the context and the pbuffer (the display stays open).
    void destroy();

    bool isValid() const { return m_context != nullptr; }
    const std::string& error() const { return m_error; }

private:
    bool fail(const char* what);

    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    std::string m_error;
};

} // namespace host
