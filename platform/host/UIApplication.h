#pragma once

// The application object: the status bar and idle-timer requests, the
// delegate that hears the application's life events, and the host's run of
// it all (options, display backend, run loop, input routing, screenshots,
// the frame limit).

#include "ControlFingers.h"
#include "GLBackend.h"
#include "HostClock.h"
#include "HostOptions.h"
#include "HostTypes.h"
#include "InputEvent.h"
#include "RunLoop.h"
#include "UITouch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace host {

class UIApplication;

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching(UIApplication* application) {}
    virtual void applicationWillResignActive(UIApplication* application) {}
    virtual void applicationDidBecomeActive(UIApplication* application) {}
    virtual void applicationWillTerminate(UIApplication* application) {}
};

/// What the main interface file makes: the delegate, which owns the window
/// and its views. Null when the interface cannot be made.
using MainInterfaceLoader = std::unique_ptr<UIApplicationDelegate> (*)(UIApplication* application);

/// Names the main interface that `UIApplicationMain` loads.
void setMainInterface(MainInterfaceLoader loader);

class UIApplication : public InputSink {
public:
    /// An application over a backend and a clock (not owned); it becomes the
    /// shared application, and makes the main run loop on the clock. It sets
    /// SIGCHLD to its default action, so that the host can wait for the
    /// programs it starts.
    UIApplication(const HostOptions& options, std::unique_ptr<GLBackend> backend, Clock& clock);
    ~UIApplication() override;
    UIApplication(const UIApplication&) = delete;
    UIApplication& operator=(const UIApplication&) = delete;

    static UIApplication* sharedApplication();

    void setIdleTimerDisabled(bool disabled);
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setStatusBarOrientation(UIInterfaceOrientation orientation) { m_statusBarOrientation = orientation; }
    void setStatusBarOrientationAnimated(UIInterfaceOrientation orientation, bool animated)
    {
        m_statusBarOrientation = orientation;
    }
    UIInterfaceOrientation statusBarOrientation() const { return m_statusBarOrientation; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    UIApplicationDelegate* delegate() const { return m_delegate.get(); }

    /// How the user sees the picture. The GL view is drawn for a device held
    /// in landscape, whatever the status bar says (it is portrait at launch,
    /// under the first movie). A view of the platform's own that takes the GL
    /// view's place and turns the status bar to portrait is read with the
    /// device upright: then UIInterfaceOrientationPortrait; otherwise the
    /// device's landscape hold.
    UIInterfaceOrientation shownOrientation() const;

    // The host's side.
    GLBackend* backend() const { return m_backend.get(); }
    const HostOptions& options() const { return m_options; }
    RunLoop& runLoop() { return m_loop; }
    Clock& clock() { return m_clock; }

    /// Loads the main interface, launches, runs until closed or the frame
    /// limit, terminates and releases the interface. Returns the exit status.
    int run(MainInterfaceLoader loader);

    /// Routes one input event: fingers to the key window's view as touches,
    /// keys and the game controller to the control fingers, tilts to the
    /// accelerometer, the rest to the delegate.
    void handleInput(const InputEvent& event) override;
    /// Cancels the touches in progress, for the view that has them now: a
    /// view presented over the screen or dismissed from over it takes the
    /// screen from under the fingers down, which go to neither screen
    /// after.
    void cancelTouches();

    /// Told by the GL view before each game frame, with where the stage's
    /// controls are now: the keys and the controller put their fingers down
    /// there, move or lift them, as touches of this frame.
    void playControlFingers(const ControlLayout& layout) { m_controls.frame(layout, *this); }

    /// Told by the GL view after each game frame, with the host time (ms) at
    /// which the frame started: counts it, writes the screenshot that is due
    /// and stops the run at the frame limit (which counts game frames only).
    void gameFrameDidRun(int64_t startedMs);
    uint64_t gameFrames() const { return m_gameFrames; }
    /// Told by the GL view each time it shows a new picture of a movie:
    /// counts it with the game frames for the screenshots.
    void moviePictureDidShow();
    /// Pictures shown so far: game frames and movie pictures.
    uint64_t picturesShown() const { return m_pictures; }
    /// Told by the context after each present. The picture itself is read
    /// back only when asked for (a screenshot), never on every frame.
    void pictureWasPresented() { m_pictureStale = true; }
    /// The last presented RGBA picture (top row first), read back from GL
    /// when a present came since the last read; empty before the first
    /// present. It is 480 x 320 in landscape and 320 x 480 upright
    /// (lastPictureSize).
    const std::vector<uint8_t>& lastPicture();
    /// The size of lastPicture() (read back first, like it).
    CGSize lastPictureSize()
    {
        lastPicture();
        return m_pictureSize;
    }

    /// Ends the run after the current timer or event.
    void terminate() { m_loop.stop(); }

private:
    void pictureDidShow();

    HostOptions m_options;
    std::unique_ptr<GLBackend> m_backend;
    Clock& m_clock;
    RunLoop m_loop;
    std::unique_ptr<UIApplicationDelegate> m_delegate;
    TouchTracker m_touches;
    ControlFingers m_controls;
    std::vector<uint8_t> m_picture;
    CGSize m_pictureSize;
    bool m_pictureStale = false;
    uint64_t m_gameFrames = 0;
    uint64_t m_pictures = 0;
    bool m_idleTimerDisabled = false;
    bool m_statusBarHidden = false;
    UIInterfaceOrientation m_statusBarOrientation = UIInterfaceOrientationPortrait;
};

/// Parses the command line, opens the display (a window, or headless; a
/// window that cannot open falls back to headless), and runs the main
/// interface. The two class names are not used: the main interface names
/// the delegate. Returns the process exit status.
int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);

} // namespace host
