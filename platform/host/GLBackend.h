#pragma once

// The one small interface behind which the host keeps its two ways of
// running: a window (SDL2, with an OpenGL ES 1.1 context) and headless (an
// EGL pbuffer context of the same kind). Either gives the GL view one current
// GL ES 1.1 context in which the view makes its own framebuffer object, shows
// the presented renderbuffer as the landscape picture, and is the run loop's
// source of input.

#include "HostTypes.h"
#include "InputEvent.h"
#include "InputScript.h"
#include "RunLoop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

class GLBackend : public EventSource {
public:
    ~GLBackend() override = default;

    /// Creates the GL ES 1.1 context and makes it current; false (logged) on failure.
    virtual bool createContext() = 0;
    /// Makes the context current (or no context current).
    virtual bool makeCurrent(bool current) = 0;
    /// Releases the context.
    virtual void destroyContext() = 0;

    /// Shows the portrait colour renderbuffer (a GL name of the current
    /// context, kViewWidth x kViewHeight) as the landscape picture, turned
    /// the way the device is held. The picture stays in GL: nothing is read
    /// back for showing it.
    virtual void present(unsigned renderbuffer, UIInterfaceOrientation held) = 0;

    /// The latest reading of a real accelerometer, in g on the portrait
    /// axes; false when the machine has none.
    virtual bool readAccelerometer(double& x, double& y, double& z) { return false; }

    /// Keeps the screen saver off (true) or lets it run.
    virtual void setScreenSaverAllowed(bool allowed) {}

    virtual bool isHeadless() const = 0;

    void setInputSink(InputSink* sink) { m_sink = sink; }

protected:
    InputSink* m_sink = nullptr;
};

/// Headless: an EGL pbuffer context; input comes from the script (may be null).
std::unique_ptr<GLBackend> createHeadlessBackend(std::unique_ptr<InputScript> script);

/// A window showing the picture scaled by a whole factor (0: the largest
/// that fits the screen). Null (logged) when no window can be opened.
std::unique_ptr<GLBackend> createWindowBackend(int scale);

} // namespace host
