/*
 * Drives the game from a one-shot timer: each tick either belongs to a movie or starts the game if
 * needed, runs a frame when enough time has passed, and arms the next tick. Within a frame the
 * platform views that some game states need are opened, polled or closed first, then the desktop
 * controls are placed, then the game loop runs, and then the picture is presented. Touches arrive
 * between ticks and are converted to the game's landscape frame on their way to its queue. The GL
 * context must be current and the framebuffer bound before the game draws, and both are set again
 * on each frame that draws.
 */
#include "EAGLView.h"

#include "CDevice.h"
#include "CGame.h"
#include "CHQGameWndSession.h"
#include "CMouseEventManager.h"
#include "CVendrel.h"
#include "DesktopControls.h"
#include "GameKPB.h"
#include "CGameMoreThorsk.h"
#include "CGameTwitter.h"
#include "CGameVendrel.h"
#include "GameStart.h"
#include "GLFramebufferOES.h"
#include "HostLog.h"
#include "LabelDrawing.h"
#include "MPMoviePlayerController.h"
#include "MoviePlayback.h"
#include "NSNotificationCenter.h"
#include "kpbhtmlViewController.h"
#include "SharingLinks.h"
#include "substView.h"
#include "StringManager.h"
#include "TTimer.h"
#include "ThorskAppDelegate.h"
#include "UIApplication.h"
#include "UIDevice.h"
#include "os.h"

#include <GLES/gl.h>

#include <cstring>
#include <string>

using namespace host::oes;

EAGLView* g_sharedInstanceUIView = nullptr;
bool isInitilized = false;
bool isKPBRunning = false;
char devTokenStr[256] = "";
// Indexed by game language, so an index must be checked against 0 to 7 first. Game language 1
// gives 3 and game language 3 gives 4, while 5 to 7 fall back to 0.
const int VENDREL_LANG[8] = {0, 3, 2, 4, 5, 0, 0, 0};

namespace {

/// The tick period: the timer is always armed with it.
const double kTickInterval = 0.009;

/// The game language, 0 when the strings are not there yet.
int gameLanguage(CGame* game)
{
    return game && game->m_pStringManager ? game->m_pStringManager->m_nLanguage : 0;
}

/// Closes one profiling scope: end, last, and the running average.
void endScope(const char* name, int now)
{
    TTimer::EndScope(name, now);
}

void startScope(const char* name, int now)
{
    TTimer::StartScope(name, now);
}

} // namespace

EAGLView::EAGLView(host::CGRect frame) : host::UIView(frame) {}

// The view must have been made with new, because a failure here deletes it; after the call use
// just the returned pointer. The destructor also clears the global set here, so a failed view
// leaves no stale pointer behind.
EAGLView* EAGLView::initWithCoder()
{
    layer()->opaque = true;
    layer()->retainedBacking = true;
    layer()->colorFormat = host::kEAGLColorFormatRGB565;
    g_sharedInstanceUIView = this;
    m_context = host::EAGLContext::initWithAPI(host::kEAGLRenderingAPIOpenGLES1);
    if (!m_context || !host::EAGLContext::setCurrentContext(m_context)) {
        delete this;
        return nullptr;
    }
    // Makes the first tick that no movie claims run the whole of Init.
    isInitilized = false;
    startMovie(1, 0);
    setMultipleTouchEnabled(true);
    return this;
}

// The timer goes first, because its callback holds a bare pointer to this view. The observer and
// the link requests follow, before the members they could reach are deleted.
EAGLView::~EAGLView()
{
    stopAnimation();
    host::NSNotificationCenter::defaultCenter()->removeObserver(this);
    CancelLinkRequests();
    delete m_subtitles;
    m_subtitles = nullptr;
    delete mpmpc;
    mpmpc = nullptr;
    if (m_nMoviePlayState == 2)
        m_nMoviePlayState = 0;
    delete m_pVendrel;
    m_pVendrel = nullptr;
    if (m_context) {
        // A context must stop being current before it is deleted, or later GL calls would go to a
        // dead one.
        if (host::EAGLContext::currentContext() == m_context)
            host::EAGLContext::setCurrentContext(nullptr);
        delete m_context;
        m_context = nullptr;
    }
    if (g_sharedInstanceUIView == this)
        g_sharedInstanceUIView = nullptr;
}

// The buffers take their size from the layer, so each layout rebuilds them. The closing drawView
// is a full tick and arms the timer itself, which sets the chain of ticks going; a tick already
// pending is replaced, not doubled.
void EAGLView::layoutSubviews()
{
    host::EAGLContext::setCurrentContext(m_context);
    destroyFramebuffer();
    createFramebuffer();
    drawView();
}

// The colour buffer's storage comes from the layer, so its size is known only once it is
// allocated. It is read back into the backing size, and the depth buffer is then made to match,
// since attachments of different sizes would leave the framebuffer incomplete.
bool EAGLView::createFramebuffer()
{
    glGenFramebuffersOES(1, &viewFramebuffer);
    glGenRenderbuffersOES(1, &viewRenderbuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);
    // Allocates storage for whichever renderbuffer is bound, so the bind just above has to come
    // first.
    m_context->renderbufferStorageFromDrawable(GL_RENDERBUFFER_OES, layer());
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, viewRenderbuffer);
    GLint width = 0, height = 0;
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &width);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &height);
    m_backingWidth = width;
    m_backingHeight = height;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    glGenRenderbuffersOES(1, &depthRenderbuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, depthRenderbuffer);
    glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, m_backingWidth, m_backingHeight);
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depthRenderbuffer);

    GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        host::logf(host::LOG_ERROR, "failed to make complete framebuffer object %x", status);
        return false;
    }
    return true;
}

// Can run before any buffer was made, as on the first layout: GL ignores the name 0. The names are
// zeroed so that a second call deletes nothing twice.
void EAGLView::destroyFramebuffer()
{
    glDeleteFramebuffersOES(1, &viewFramebuffer);
    viewFramebuffer = 0;
    glDeleteRenderbuffersOES(1, &viewRenderbuffer);
    viewRenderbuffer = 0;
    if (depthRenderbuffer) {
        glDeleteRenderbuffersOES(1, &depthRenderbuffer);
        depthRenderbuffer = 0;
    }
}

void EAGLView::startAnimation()
{
    setAnimationTimer(host::NSTimer::scheduledTimerWithTimeInterval(kTickInterval, [this] { drawView(); }, false));
}

void EAGLView::stopAnimation()
{
    setAnimationTimer(nullptr);
}

// The old timer is invalidated before it is replaced, which keeps at most one tick pending however
// often the animation is started. A null timer simply cancels.
void EAGLView::setAnimationTimer(host::NSTimerRef timer)
{
    if (m_animationTimer)
        m_animationTimer->invalidate();
    m_animationTimer = std::move(timer);
}

void EAGLView::setAnimationInterval(double interval)
{
    m_animationInterval = interval;
    if (m_animationTimer && m_animationTimer->isValid()) {
        stopAnimation();
        startAnimation();
    }
}

// GameStart must come before InitDevice, which needs the game object and its device. Both times
// are taken after the start, so the time spent loading doesn't count as elapsed: on this tick the
// difference is 0, and the first frame waits for a full interval.
void EAGLView::Init()
{
    if (isInitilized)
        return;
    isInitilized = true;
    GameStart();
    m_pVendrel = nullptr;
    InitDevice();
    start_time = static_cast<int32_t>(zoz::os::Timer::getRealTime());
    end_time = start_time;
}

// Without a game or its device nothing is handed over, and Init doesn't try again.
void EAGLView::InitDevice()
{
    CGame* game = CGame::GetGame();
    if (!game || !game->m_pDevice)
        return;
    // Each text goes through a 255-byte buffer: a longer one is cut.
    auto hand = [](const std::string& text, void (CDevice::*set)(const char*), CDevice* device) {
        char buffer[255];
        std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
        buffer[sizeof buffer - 1] = '\0';
        (device->*set)(buffer);
    };
    CDevice* device = game->m_pDevice;
    host::UIDevice* platform = host::UIDevice::currentDevice();
    hand(platform->systemVersion(), &CDevice::SetFirmware, device);
    hand(host::hardwareMachine(), &CDevice::SetPlatform, device);
    hand(host::localeCountryCode(), &CDevice::SetLocaleIdentifier, device);
    hand(platform->uniqueIdentifier(), &CDevice::SetUUID, device);
    hand(host::preferredLanguages().front(), &CDevice::SetLanguage, device);
}

// Runs on each game frame that draws, so a mode set by the game takes effect on the next frame,
// and an orientation set elsewhere lasts only until then. An unlisted mode leaves the bar as it
// is.
void EAGLView::applyStatusBarMode(int mode)
{
    host::UIApplication* app = host::UIApplication::sharedApplication();
    if (!app)
        return;
    switch (mode) {
    case 0:
        app->setStatusBarOrientation(host::UIInterfaceOrientationLandscapeRight);
        app->setStatusBarHidden(true);
        break;
    case 1:
        app->setStatusBarOrientation(host::UIInterfaceOrientationLandscapeRight);
        app->setStatusBarHidden(false);
        break;
    case 2:
        app->setStatusBarOrientation(host::UIInterfaceOrientationLandscapeLeft);
        app->setStatusBarHidden(false);
        break;
    default:
        break;
    }
}

// Called once per frame while the online state lasts. The first call builds the interface, each
// call polls it, and the call on which Update returns non-zero tears it down and repairs the GL
// state.
void EAGLView::driveOnlineInterface()
{
    CGame* game = CGame::GetGame();
    if (!m_pVendrel) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glDisableClientState(GL_COLOR_ARRAY);
        setTransformIdentity();
        int language = gameLanguage(game);
        // A language outside the table gives 0 instead of reading past its end: 2 gives 2, 4 gives
        // 5, and 9 or -1 gives 0.
        int onlineLanguage = language >= 0 && language < 8 ? VENDREL_LANG[language] : 0;
        m_pVendrel = new CVendrel(host::UIApplication::sharedApplication(), appDelegatePtr ? appDelegatePtr->window() : nullptr,
                                  this, onlineLanguage, devTokenStr, false);
        m_pVendrel->SetOrientation(0);
        m_pVendrel->SetInviteToPlay(false);
        setBounds(host::CGRectMake(0, 0, 320, 480));
    }
    // Zero means the interface is still running. The call that created it polls it as well.
    if (m_pVendrel->Update() == 0)
        return;
    delete m_pVendrel;
    m_pVendrel = nullptr;
    // The online interface drew its own 2D: give the game its GL state back.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // It pushed a matrix when it started; pop only what was pushed, so a
    // stack it left at its base is not underflowed.
    GLint mode = GL_MODELVIEW;
    // glPopMatrix works on the stack of the current matrix mode, so the depth must be asked of
    // that same stack, and before the mode is changed below. A depth of 2 is popped to 1; a depth
    // of 1 is the base and is left alone.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    GLint depth = 1;
    glGetIntegerv(mode == GL_PROJECTION ? GL_PROJECTION_STACK_DEPTH
                  : mode == GL_TEXTURE  ? GL_TEXTURE_STACK_DEPTH
                                        : GL_MODELVIEW_STACK_DEPTH,
                  &depth);
    if (depth > 1)
        glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 320, 480);
    // Raised before GameLoop runs in the same frame, so the game can leave the state there. If the
    // state stayed, the next frame would find no interface and build a new one.
    if (game && game->m_pVendrelSession)
        game->m_pVendrelSession->m_bStop = true;
    if (host::UIApplication* app = host::UIApplication::sharedApplication())
        app->setStatusBarOrientation(host::UIInterfaceOrientationLandscapeRight);
}

// Each way out arms the timer again; a path that returned without doing so would stop the game for
// good.
void EAGLView::drawView()
{
    int now = static_cast<int>(zoz::os::Timer::getRealTime());
    // The "ot" scope was opened at the end of the previous tick, so it measures the time between
    // ticks, while "all" measures the tick itself.
    endScope("ot", now);
    startScope("all", now);
    start_time = static_cast<int32_t>(zoz::os::Timer::getRealTime());

    // Comes before Init, so the game isn't started while a movie, such as the one requested by
    // initWithCoder, holds the ticks.
    if (checkMoviePlay()) {
        startAnimation();
        return;
    }
    Init();

    CGame* game = CGame::GetGame();
    // Elapsed time since the previous game frame, as a signed difference that
    // stays right when the millisecond clock wraps.
    int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(start_time) - static_cast<uint32_t>(end_time));
    // The interval must be exceeded, not just reached: with an interval of 33, a difference of 33
    // waits and 34 runs. Across a wrap, an end_time of 0xFFFFFFF0 and a start_time of 0x10 still
    // give 32.
    if (game && elapsed > game->m_nFrameInterval) {
        // The next interval counts from now, so time overrun isn't carried over and a long stall
        // is followed by one frame, not a burst of them.
        end_time = start_time;
        host::UIApplication* app = host::UIApplication::sharedApplication();
        // The player holds the device the way the game's screen is turned;
        // the host shows the picture and maps touches accordingly.
        host::UIDevice::currentDevice()->setHeldOrientation(game->m_nScreenFlipped == 1
                                                                ? host::UIInterfaceOrientationLandscapeRight
                                                                : host::UIInterfaceOrientationLandscapeLeft);
        // While the web view covers the screen nothing is drawn or presented, yet GameLoop keeps
        // running. The flag is tested again after the loop, because the state handling below can
        // open or close the view in between.
        if (!isKPBRunning) {
            host::EAGLContext::setCurrentContext(m_context);
            glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
            glClear(GL_COLOR_BUFFER_BIT);
            applyStatusBarMode(game->m_nStatusBarMode);
        }
        switch (game->m_nState) {
        // One frame opens the web view and later ones poll it. When paintKPB returns true the view
        // is taken away, and the stop flag is set for GameLoop to see in this same frame.
        case GAMESTATE_KPB:
            if (!isKPBRunning) {
                // A view closed before the state could end (its start page
                // failed at once) is not opened again while the state ends.
                if (!game->m_pKPB || !game->m_pKPB->m_bStop)
                    createKPB(KPBLanguage(gameLanguage(game)));
            } else if (paintKPB()) {
                releaseKPB();
                if (game->m_pKPB)
                    game->m_pKPB->m_bStop = true;
                if (app)
                    app->setStatusBarOrientation(host::UIInterfaceOrientationLandscapeRight);
            }
            break;
        case GAMESTATE_TWITTER:
            // The delegate check keeps later frames from opening it again while one is up. The
            // next case works the same way.
            if (g_bTouchTwitter && !g_pTwDelegate) {
                TwitterInitialize();
                TouchTwitter();
            }
            break;
        case GAMESTATE_MORETHORSK:
            if (g_bTouchMoreThorsk && !g_pMSDelegate) {
                MoreThorskInitialize();
                TouchMoreThorsk();
            }
            break;
        case GAMESTATE_VENDREL:
            driveOnlineInterface();
            break;
        default:
            break;
        }
        // A desktop player's keys and controller hold their fingers on the
        // stage's controls as they now stand, for this frame to read.
        if (app)
            app->playControlFingers(desktopControlLayout(game, app->shownOrientation()));
        GameLoop();
        if (!isKPBRunning) {
            // The labels over the GL view show on top of the game's picture.
            glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
            // Alerts lie over the GL view in the window.
            host::UIWindow* shown = window();
            host::drawLabels(shown ? static_cast<const host::UIView&>(*shown) : *this, m_backingWidth, m_backingHeight);
            // createFramebuffer leaves the depth buffer bound, and presenting shows the bound
            // renderbuffer, so the colour buffer has to be bound here.
            glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);
            m_context->presentRenderbuffer(GL_RENDERBUFFER_OES);
        }
        if (app)
            app->gameFrameDidRun(static_cast<uint32_t>(end_time));
    }

    now = static_cast<int>(zoz::os::Timer::getRealTime());
    endScope("all", now);
    startScope("ot", now);
    // Armed after the work, so the 9 ms count from the end of this tick and a slow frame never
    // piles up ticks behind it.
    startAnimation();
}

void EAGLView::touchesBeganWithEvent(const host::UITouchSet& touches, host::UIEvent* event)
{
    touchesChangedWithEvent(touches, event);
}

void EAGLView::touchesMovedWithEvent(const host::UITouchSet& touches, host::UIEvent* event)
{
    touchesChangedWithEvent(touches, event);
}

void EAGLView::touchesEndedWithEvent(const host::UITouchSet& touches, host::UIEvent* event)
{
    touchesChangedWithEvent(touches, event);
}

void EAGLView::touchesCancelledWithEvent(const host::UITouchSet& touches, host::UIEvent* event)
{
    touchesChangedWithEvent(touches, event);
}

// Touches are dropped until the game has been started, since there is no queue to take them before
// that.
void EAGLView::touchesChangedWithEvent(const host::UITouchSet& touches, host::UIEvent* event)
{
    if (!isInitilized || !event)
        return;
    CGame* game = CGame::GetGame();
    CMouseEventManager* queue = game ? game->m_pMouseEventManager : nullptr;
    // Only the fingers that changed are queued, each once: fingers held
    // still add nothing, so that a mouse's many moves in one frame leave
    // the queue room for the lifts and touch-downs that follow them.
    for (host::UITouch* touch : touches) {
        if (!touch)
            continue;
        host::CGPoint p = touch->locationInView(this);
        // The view is portrait and the game landscape, so the axes swap. A touch at (110, 80)
        // becomes x = 400, y = 100, and on a flipped screen x = 80, y = 220. gamePointToPicture
        // undoes exactly this, so the two must change together.
        int x = static_cast<int>(480.0f - p.y);
        int y = static_cast<int>(p.x - 10.0f);
        if (game && game->m_nScreenFlipped == 1) {
            x = 480 - x;
            y = 320 - y;
        }
        // The online interface takes p, in the view's own points, not the converted x and y. Its
        // flag is true as long as the finger is down, so a move counts as down and a cancelled
        // touch as a lift.
        switch (touch->phase()) {
        case host::UITouchPhaseBegan:
            if (m_pVendrel)
                m_pVendrel->handleTouch(p.x, p.y, true);
            else if (queue)
                queue->PadTouchEvent(x, y, touch);
            break;
        case host::UITouchPhaseMoved:
        case host::UITouchPhaseStationary:
            if (queue)
                queue->PadMoveEvent(x, y, touch);
            if (m_pVendrel)
                m_pVendrel->handleTouch(p.x, p.y, true);
            break;
        case host::UITouchPhaseEnded:
            if (m_pVendrel)
                m_pVendrel->handleTouch(p.x, p.y, false);
            else if (queue)
                queue->PadUntouchEvent(x, y, touch);
            break;
        case host::UITouchPhaseCancelled:
            if (m_pVendrel)
                m_pVendrel->handleTouch(p.x, p.y, false);
            else if (queue)
                queue->PadCancelEvent(x, y, touch);
            break;
        }
    }
}

void autoStartGame(int, const char*) {}

void enterLeaderBoard() {}

// Languages 0 to 4 keep their number, 6 becomes 5, and everything else, 5 included, falls back to
// 0.
int KPBLanguage(int language)
{
    switch (language) {
    case 0: case 1: case 2: case 3: case 4: return language;
    case 6: return 5;
    default: return 0;
    }
}
