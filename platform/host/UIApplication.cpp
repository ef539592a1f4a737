/*
 * Runs the application from command line to exit status. UIApplicationMain reads the options,
 * picks a window or headless backend with a matching clock, and hands both to a UIApplication,
 * whose run() loads the delegate, launches it and stays in the run loop until something calls
 * terminate(). Meanwhile the backend sends input to handleInput, and the GL view reports its
 * frames, which drive the audio pump, the screenshots and the frame limit. Presented pictures are
 * only marked stale and are read back on demand. Much of this reaches the application through the
 * shared pointer, so construction and teardown order matter.
 */
#include "UIApplication.h"

#include "EAGLContext.h"
#include "HostAudio.h"
#include "HostLog.h"
#include "InputScript.h"
#include "LandscapeMapping.h"
#include "LogLine.h"
#include "PngWriter.h"
#include "UIAccelerometer.h"
#include "UIDevice.h"
#include "UIView.h"

#include <csignal>
#include <cstdio>

namespace host {

namespace {

// The game waits for its own children (the page renderer, the link opener).
// A launcher that left SIGCHLD ignored would have the kernel reap them
// unseen, so the signal gets its default action back.
void waitForOwnChildren()
{
    // Zero-initialised flags matter too: SA_NOCLDWAIT stays off, which would also have the kernel
    // discard the children's exit statuses.
    struct sigaction childDefault = {};
    childDefault.sa_handler = SIG_DFL;
    sigemptyset(&childDefault.sa_mask);
    sigaction(SIGCHLD, &childDefault, nullptr);
}

// The first application constructed holds this until its destructor; one made meanwhile does not
// replace it.
UIApplication* g_application = nullptr;
MainInterfaceLoader g_mainInterface = nullptr;
} // namespace

// Has to be called before UIApplicationMain, which otherwise passes null to run() and returns 1.
void setMainInterface(MainInterfaceLoader loader) { g_mainInterface = loader; }

// The clock is kept by reference, here and as the host clock, so it must outlive the application.
// A null backend is accepted: input and events are then simply not connected.
UIApplication::UIApplication(const HostOptions& options, std::unique_ptr<GLBackend> backend, Clock& clock)
    : m_options(options), m_backend(std::move(backend)), m_clock(clock), m_loop(clock)
{
    if (!g_application)
        g_application = this;
    waitForOwnChildren();
    setHostClock(&m_clock);
    if (m_backend) {
        m_backend->setInputSink(this);
        m_loop.setEventSource(m_backend.get());
    }
}

UIApplication::~UIApplication()
{
    // The delegate owns the window and its views, so it goes first, while the shared application,
    // the backend and the run loop still exist for their destructors.
    m_delegate.reset();
    // The accelerometer is a process-wide object; resetting it here cancels its timer before the
    // loop it was scheduled on is destroyed.
    UIAccelerometer::sharedAccelerometer()->reset();
    if (g_application == this)
        g_application = nullptr;
    // Another application may have installed its own clock since, and that one is left in place.
    if (hostClock() == &m_clock)
        setHostClock(nullptr);
}

UIApplication* UIApplication::sharedApplication() { return g_application; }

void UIApplication::setIdleTimerDisabled(bool disabled)
{
    m_idleTimerDisabled = disabled;
    // The sense is inverted: disabling the idle timer means forbidding the screen saver.
    if (m_backend)
        m_backend->setScreenSaverAllowed(!disabled);
}

// Returns 1 without entering the loop when the interface cannot be loaded, and 0 after a normal
// run. The delegate hears of the launch before the first layout, so views it adds then are laid
// out too, and it hears of the termination while it still exists.
int UIApplication::run(MainInterfaceLoader loader)
{
    if (!loader) {
        logf(LOG_ERROR, "no main interface to load");
        return 1;
    }
    // While the loader runs, delegate() still returns null, since the result is stored only on
    // return.
    m_delegate = loader(this);
    if (!m_delegate) {
        logf(LOG_ERROR, "the main interface could not be made");
        return 1;
    }
    m_delegate->applicationDidFinishLaunching(this);
    // The first layout pass of the window's views.
    if (UIWindow* window = UIWindow::keyWindow())
        window->layoutIfNeeded();
    m_loop.run();
    m_delegate->applicationWillTerminate(this);
    logf(LOG_INFO, "%llu game frames in %lld ms", static_cast<unsigned long long>(m_gameFrames),
         static_cast<long long>(m_clock.nowMicros() / 1000));
    m_delegate.reset();
    return 0;
}

void UIApplication::handleInput(const InputEvent& event)
{
    // Window and target are looked up afresh for each event, because the views may have changed
    // since the last one; without a key window the tracker gets a null target.
    UIWindow* window = UIWindow::keyWindow();
    UIView* target = window ? window->touchTarget() : nullptr;
    // Fingers arrive in picture coordinates and are converted for the way the picture is shown
    // now, so the same point can map differently after a turn to upright.
    CGPoint view = pictureToView(event.point, shownOrientation());
    switch (event.kind) {
    case InputEvent::FINGER_DOWN: m_touches.fingerDown(event.finger, view, target); break;
    case InputEvent::FINGER_MOVE: m_touches.fingerMoved(event.finger, view, target); break;
    case InputEvent::FINGER_UP: m_touches.fingerUp(event.finger, view, target, false); break;
    // A cancel ends the finger like a lift; the last argument tells the tracker which of the two
    // it was.
    case InputEvent::FINGER_CANCEL: m_touches.fingerUp(event.finger, view, target, true); break;
    case InputEvent::KEY_PRESS:
    case InputEvent::KEY_RELEASE:
    case InputEvent::STICK:
    case InputEvent::BUTTON_PRESS:
    // Keys and controller input make no touch here. Their fingers are produced when the GL view
    // calls playControlFingers, which passes this object as the sink.
    case InputEvent::BUTTON_RELEASE: m_controls.handle(event); break;
    case InputEvent::TILT: UIAccelerometer::sharedAccelerometer()->setReading(event.x, event.y, event.z); break;
    case InputEvent::QUIT: terminate(); break;
    case InputEvent::RESIGN_ACTIVE:
        if (m_delegate)
            m_delegate->applicationWillResignActive(this);
        break;
    case InputEvent::BECOME_ACTIVE:
        if (m_delegate)
            m_delegate->applicationDidBecomeActive(this);
        break;
    }
}

void UIApplication::cancelTouches()
{
    UIWindow* window = UIWindow::keyWindow();
    m_touches.cancelAll(window ? window->touchTarget() : nullptr);
}

// The screenshot comes before the limit check, so the last frame can still be saved. With a limit
// of 3 the third call ends the run; a limit of 0 or less means none.
void UIApplication::gameFrameDidRun(int64_t startedMs)
{
    ++m_gameFrames;
    pumpHostAudio(m_clock.nowMicros());
    // Frames are paced by their starts; the log gives the start.
    logf(LOG_DEBUG, "game frame %llu at %lld ms", static_cast<unsigned long long>(m_gameFrames),
         static_cast<long long>(startedMs));
    pictureDidShow();
    if (m_options.frames > 0 && m_gameFrames >= static_cast<uint64_t>(m_options.frames))
        terminate();
}

void UIApplication::moviePictureDidShow()
{
    pictureDidShow();
}

void UIApplication::pictureDidShow()
{
    // Screenshots go by pictures shown, so a movie before the game shows in them.
    ++m_pictures;
    // Counting starts at 1, so an interval of 10 saves pictures 10, 20 and so on, the first as
    // frame-000010.png.
    if (m_options.screenshotEvery > 0 && m_pictures % static_cast<uint64_t>(m_options.screenshotEvery) == 0) {
        // Called for its effect: it refreshes both m_picture and m_pictureSize, which the next
        // lines read.
        lastPicture();
        const int width = static_cast<int>(m_pictureSize.width), height = static_cast<int>(m_pictureSize.height);
        // The buffer must match the size exactly, as the writer takes a bare pointer: 480 x 320 at
        // 4 bytes a pixel is 614,400 bytes.
        if (!m_picture.empty() && m_picture.size() == static_cast<size_t>(width) * height * 4) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(m_pictures));
            writePng(m_options.screenshotDir + name, m_picture.data(), width, height);
        } else {
            logf(LOG_WARNING, "no picture presented yet for the screenshot of frame %llu",
                 static_cast<unsigned long long>(m_pictures));
        }
    }
}

const std::vector<uint8_t>& UIApplication::lastPicture()
{
    // The flag is cleared only after a successful read, so a failed one is tried again at the next
    // call and the earlier picture is returned meanwhile. The size is set together with the pixels
    // to keep the two in step.
    if (m_pictureStale) {
        EAGLContext* context = EAGLContext::sharedContext();
        if (context && context->readPresentedPicture(m_picture)) {
            m_pictureSize = pictureSize(context->presentedOrientation());
            m_pictureStale = false;
        }
    }
    return m_picture;
}

namespace {

/// The view in `root`'s tree that owns `layer`, or null.
const UIView* viewWithLayer(const UIView* root, const CAEAGLLayer* layer)
{
    // Depth first, testing a view before its children; callers pass a non-null layer, so a view
    // without one cannot match.
    if (root->layer() == layer)
        return root;
    for (const UIView* child : root->subviews()) {
        if (const UIView* found = viewWithLayer(child, layer))
            return found;
    }
    return nullptr;
}

/// Whether `view` and every view above it are shown.
bool isShown(const UIView* view)
{
    // Hiding or fully fading any ancestor hides the view as well, so the walk goes up to the root.
    for (; view; view = view->superview()) {
        if (view->isHidden() || view->alpha() <= 0.0f)
            return false;
    }
    return true;
}

} // namespace

// Portrait needs two things at once: a portrait status bar, and a GL view that is hidden or no
// longer in the window's tree. Until a context, its drawable and a window exist, the landscape
// hold is the answer.
UIInterfaceOrientation UIApplication::shownOrientation() const
{
    const UIInterfaceOrientation held = UIDevice::currentDevice()->heldOrientation();
    if (m_statusBarOrientation != UIInterfaceOrientationPortrait)
        return held;
    // Portrait at launch too: only a GL view put aside for another view
    // turns the device upright.
    const EAGLContext* context = EAGLContext::sharedContext();
    const UIWindow* window = UIWindow::keyWindow();
    if (!context || !context->drawable() || !window)
        return held;
    const UIView* glView = viewWithLayer(window, context->drawable());
    if (glView && isShown(glView))
        return held;
    return UIInterfaceOrientationPortrait;
}

// Exits with 2 for bad options or an unreadable script, 1 when the folders or the interface cannot
// be set up, and 0 for help or a normal run.
int UIApplicationMain(int argc, char** argv, const char*, const char*)
{
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        zoz::os::LogLine::write(stderr, ("thorsk: " + error).c_str());
        std::fputs(hostUsage(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }
    setLogThreshold(options.verbose ? LOG_DEBUG : LOG_WARNING);
    // Before the window and the sound device, whose libraries may start
    // and wait for helpers of their own.
    waitForOwnChildren();
    if (!applyDefaultFolders(options))
        return 1;

    std::unique_ptr<InputScript> script;
    if (!options.inputScript.empty()) {
        script.reset(new InputScript());
        if (!script->load(options.inputScript)) {
            zoz::os::LogLine::write(stderr, ("thorsk: " + script->error()).c_str());
            return 2;
        }
    }

    std::unique_ptr<GLBackend> backend;
    if (!options.headless) {
        backend = createWindowBackend(0);
        if (!backend) {
            // A run that falls back to headless plays the script like one asked for.
            logf(LOG_WARNING, "no window could be opened: running headless");
            // Set before the clock and the audio are chosen below, so that a fallback run gets the
            // virtual clock as well.
            options.headless = true;
        } else if (script) {
            logf(LOG_WARNING, "input scripts play in headless runs only; ignoring %s", options.inputScript.c_str());
            script.reset();
        }
    }
    // Tested again rather than joined to the branch above, because the fallback may just have set
    // it; the script, possibly null, passes to the backend.
    if (options.headless)
        backend = createHeadlessBackend(std::move(script));

    // Locals are destroyed in reverse order, so the clocks and the audio declared ahead of the
    // application are still there during its teardown.
    MonotonicClock realClock;
    VirtualClock virtualClock;
    Clock& clock = options.headless ? static_cast<Clock&>(virtualClock) : static_cast<Clock&>(realClock);
    HostAudio audio(options, options.headless);
    UIApplication application(options, std::move(backend), clock);
    return application.run(g_mainInterface);
}

} // namespace host
