/*
 * Moves the app shell through time on a virtual clock and checks which ticks turn into game
 * frames, what those frames present, and how pausing, movies, tilt input, the online layer and
 * saving affect them. Most cases start the game first, because until then ticks belong to the logo
 * movie and the delegate's calls change nothing. They then line up on a fresh frame, change a
 * field or global, advance time and compare counters taken before and after. Globals such as the
 * movie state, the link flags and the delegate pointers are shared with the game, so a case that
 * sets them puts them back.
 */
#include "ShellFixture.h"

#include "Application.h"
#include "CAchievementManager.h"
#include "CDevice.h"
#include "CHQGameWndSession.h"
#include "CVendrel.h"
#include "CZozDevice.h"
#include "GameStart.h"
#include "IFileSystem.h"
#include "MoviePlayback.h"
#include "kpbhtmlViewController.h"
#include "SharingLinks.h"
#include "CGameMoreThorsk.h"
#include "CGameTwitter.h"
#include "VideoSubtitles.h"
#include "TTimer.h"
#include "UIAccelerometer.h"

#include "UIDevice.h"
#include "os.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

TEST_F(ShellTest, MovieTakesTheFirstTickAndTheNextStartsTheGameWithoutAFrame)
{
    // The layout ran the first tick: the logo movie's. Nothing started.
    EXPECT_FALSE(isInitilized);
    EXPECT_EQ(game(), nullptr);
    ASSERT_TRUE(view()->animationTimer() && view()->animationTimer()->isValid());
    tick();
    EXPECT_TRUE(isInitilized);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(m_app->gameFrames(), 0u);
    // Equal times mean the interval starts counting at the tick that created the game, so that
    // tick itself has nothing elapsed and yields no frame.
    EXPECT_EQ(view()->start_time, view()->end_time);
    // The engine clock reads the host's virtual clock.
    EXPECT_EQ(static_cast<int64_t>(zoz::os::Timer::getRealTime()), nowMs());
    EXPECT_EQ(view()->start_time, nowMs());
    // The device facts reached the game.
    EXPECT_STREQ(game()->m_pDevice->GetFirmware(), "3.1.3");
    EXPECT_STREQ(game()->m_pDevice->GetPlatform(), "iPhone2,1");
    // The new engine device was bound to the application, and its file
    // system resolves names against the bundle folder.
    ASSERT_NE(CZozDevice::GetVudoredeDevice(), nullptr);
    EXPECT_EQ(Application::GetInstance()->GetDevice(), CZozDevice::GetVudoredeDevice());
    ASSERT_NE(CZozDevice::GetFileSystem(), nullptr);
    EXPECT_EQ(std::string(CZozDevice::GetFileSystem()->getWorkingDirectory()).rfind(m_dir, 0), 0u)
        << CZozDevice::GetFileSystem()->getWorkingDirectory();
    // The framebuffer is the portrait view's size.
    EXPECT_EQ(view()->backingWidth(), 320);
    EXPECT_EQ(view()->backingHeight(), 480);
}

// Measures the spacing of frames in whole ticks. With an interval of 30, three ticks give 27 ms,
// which is too little, and the fourth gives 36 ms. With 36, the fourth tick is exactly equal and
// does not count, so the frame waits for the fifth at 45 ms.
TEST_F(ShellTest, GameFramesRunOnlyWhenStrictlyMoreThanTheIntervalHasPassed)
{
    startGame();
    // With 9 ms ticks the frames come every k ticks, k the least with 9k > interval.
    struct Case {
        int interval;
        int ticksPerFrame;
    } cases[] = {{30, 4}, {60, 7}, {0, 1}, {8, 1}, {9, 2}, {35, 4}, {36, 5}};
    for (const Case& c : cases) {
        // Lines each case up on a frame that has just run, so the current time is that frame's
        // time and the first spacing can be measured from it.
        ASSERT_TRUE(runFrame());
        game()->m_nFrameInterval = c.interval;
        std::vector<int64_t> frameTimes;
        int64_t lastFrame = nowMs();
        // Forty ticks are 360 ms, enough for several frames even in the slowest case: 7 ticks
        // apart gives frames at ticks 7, 14, 21, 28 and 35.
        for (int t = 0; t < 40; ++t) {
            uint64_t before = m_app->gameFrames();
            tick();
            uint64_t ran = m_app->gameFrames() - before;
            ASSERT_LE(ran, 1u) << "at most one frame per tick";
            if (ran)
                frameTimes.push_back(nowMs());
        }
        // The next check reads the first element, so an empty list has to end the test here.
        ASSERT_FALSE(frameTimes.empty()) << c.interval;
        EXPECT_EQ(frameTimes[0] - lastFrame, 9 * c.ticksPerFrame) << "interval " << c.interval;
        for (size_t i = 1; i < frameTimes.size(); ++i)
            EXPECT_EQ(frameTimes[i] - frameTimes[i - 1], 9 * c.ticksPerFrame) << "interval " << c.interval;
    }
}

// Covers a tick that arrives late. A delay of 500 ms spans sixteen intervals of 30 ms, yet yields
// a single frame: missed frames are dropped and not made up for.
TEST_F(ShellTest, FrameNeedsMoreThanTheIntervalAndALateTickDoesNotCatchUp)
{
    startGame();
    struct Case {
        int delayMs;
        int frames;
    } cases[] = {{30, 0}, {31, 1}, {500, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(runFrame());
        game()->m_nFrameInterval = 30;
        // Kept in milliseconds, while the clock is advanced in microseconds, hence the factor of
        // 1000 below.
        int64_t frameStart = nowMs();
        uint64_t before = m_app->gameFrames();
        // The pending tick runs late, at the given time after the frame.
        m_clock.advanceTo((frameStart + c.delayMs) * 1000);
        m_app->runLoop().runDue();
        EXPECT_EQ(m_app->gameFrames() - before, static_cast<uint64_t>(c.frames)) << c.delayMs << " ms";
        EXPECT_TRUE(view()->animationTimer()->isValid()) << "the tick re-armed";
    }
}

TEST_F(ShellTest, FrameClearsThroughTheViewAndPresentsTheLandscapePicture)
{
    startGame();
    // A state without a session draws nothing over the view's clear.
    game()->EnterState(GAMESTATE_NONE, 0, 0);
    // Lets the new state draw once before the clear colour is changed, so the frame measured
    // afterwards is the first to use that colour.
    ASSERT_TRUE(runFrame());
    // GL calls act on the current context. If another one were current, the clear colour set next
    // would never reach the view.
    ASSERT_EQ(host::EAGLContext::currentContext(), view()->context());
    // Sets state without drawing. The orange can appear in the picture only if the frame itself
    // clears with it.
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    uint64_t presents = view()->context()->presentCount();
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(view()->context()->presentCount(), presents + 1);
    const std::vector<uint8_t>& picture = m_app->lastPicture();
    ASSERT_EQ(picture.size(), 480u * 320u * 4u);
    // Samples the first pixel, the end of the first row, the centre and the last pixel of the 480
    // x 320 picture, at four bytes a pixel. The tolerance of 8 leaves room for rounding, since 0.5
    // falls between 127 and 128.
    for (size_t i : {size_t(0), size_t(479), size_t(480 * 160 + 240), size_t(480 * 320 - 1)}) {
        EXPECT_NEAR(picture[i * 4 + 0], 255, 8) << i;
        EXPECT_NEAR(picture[i * 4 + 1], 128, 8) << i;
        EXPECT_NEAR(picture[i * 4 + 2], 0, 8) << i;
    }
    // The colour renderbuffer itself, read through the view's framebuffer.
    GLubyte px[4] = {};
    glReadPixels(100, 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_NEAR(px[0], 255, 8);
    EXPECT_NEAR(px[1], 128, 8);
    EXPECT_NEAR(px[2], 0, 8);
}

/// Fills the 10 x 10 pixels at GL's origin of the bound framebuffer with
/// green, whatever drawing state the engine has left.
void drawGreenCorner()
{
    // A clear obeys both the colour mask and the scissor box, so the mask is opened fully and the
    // box limits the fill to the corner. On return the scissor test is off and the clear colour is
    // still green; a caller that wants another background must set it again.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(ShellTest, PresentedPictureIsTurnedTheWayTheDeviceIsHeld)
{
    startGame();
    // A state without a session draws nothing over the view's clear.
    game()->EnterState(GAMESTATE_NONE, 0, 0);
    struct Case {
        int flipped;
        // The corner is 10 pixels wide, so an offset of 3 lies well inside it. The far point is
        // the same offset from the opposite corner: 479 - 3 = 476 and 319 - 3 = 316.
        int x, y; // a point of the landscape picture inside the marked corner
        int farX, farY;
    } cases[] = {
        // The view's bottom-left corner (GL's origin) is the picture's top
        // left held home-left, and its bottom right when turned over.
        {0, 3, 3, 476, 316},
        {1, 476, 316, 3, 3},
    };
    for (const Case& c : cases) {
        game()->m_nScreenFlipped = c.flipped;
        // Needed in each round, because marking the corner in the previous one left green as the
        // clear colour.
        glClearColor(0, 0, 0, 1);
        ASSERT_TRUE(runFrame());
        drawGreenCorner();
        // The frame already presented itself before the corner was drawn, so a second present is
        // what carries the mark into the picture.
        ASSERT_TRUE(view()->context()->presentRenderbuffer(GL_RENDERBUFFER_OES));
        const std::vector<uint8_t>& p = m_app->lastPicture();
        // Picks the green byte of a pixel: for (3, 3) that is (3 * 480 + 3) * 4 + 1 = 5773.
        EXPECT_GT(p[(c.y * 480 + c.x) * 4 + 1], 200) << "flipped " << c.flipped;
        EXPECT_LT(p[(c.farY * 480 + c.farX) * 4 + 1], 50) << "flipped " << c.flipped;
    }
}

TEST_F(ShellTest, StatusBarFollowsTheGamesModeOnEveryFrame)
{
    startGame();
    // The order of the rows matters. Mode 3 leaves the bar alone, so its expected values are those
    // that mode 0 set just before it.
    struct Case {
        int mode;
        host::UIInterfaceOrientation orientation;
        bool hidden;
    } cases[] = {
        {1, host::UIInterfaceOrientationLandscapeRight, false},
        {2, host::UIInterfaceOrientationLandscapeLeft, false},
        {0, host::UIInterfaceOrientationLandscapeRight, true},
        {3, host::UIInterfaceOrientationLandscapeRight, true}, // unchanged
    };
    for (const Case& c : cases) {
        game()->m_nStatusBarMode = c.mode;
        ASSERT_TRUE(runFrame());
        EXPECT_EQ(m_app->statusBarOrientation(), c.orientation) << c.mode;
        EXPECT_EQ(m_app->isStatusBarHidden(), c.hidden) << c.mode;
    }
}

TEST_F(ShellTest, ResignStopsTickingAndPausesBecomeActiveResumes)
{
    // Before the game has started nothing reacts.
    delegate()->applicationWillResignActive(m_app.get());
    EXPECT_TRUE(g_bDisplaySubtitle);
    EXPECT_TRUE(view()->animationTimer()->isValid());

    startGame();
    delegate()->applicationWillResignActive(m_app.get());
    EXPECT_FALSE(g_bDisplaySubtitle);
    EXPECT_TRUE(game()->m_bPaused);
    // Accepts either no timer at all or one that has been invalidated; both mean that no tick is
    // coming.
    EXPECT_FALSE(view()->animationTimer() && view()->animationTimer()->isValid());
    EXPECT_DOUBLE_EQ(view()->animationInterval(), 0.2);
    uint64_t frames = m_app->gameFrames();
    for (int i = 0; i < 10; ++i)
        step(); // only accelerometer readings are left
    EXPECT_EQ(m_app->gameFrames(), frames);

    delegate()->applicationDidBecomeActive(m_app.get());
    EXPECT_FALSE(game()->m_bPaused);
    ASSERT_TRUE(view()->animationTimer() && view()->animationTimer()->isValid());
    // The stored animation interval does not decide the tick: the new timer runs at 9 ms although
    // resigning stored 0.2.
    EXPECT_DOUBLE_EQ(view()->animationTimer()->timeInterval(), 0.009);
    EXPECT_TRUE(runFrame());
}

TEST_F(ShellTest, AccelerometerReadingsReachTheDeviceOnceTheGameRuns)
{
    host::UIAccelerometer* acc = host::UIAccelerometer::sharedAccelerometer();
    EXPECT_NEAR(acc->updateInterval(), 1.0 / 15.0, 1e-9);
    startGame();
    acc->setReading(0.25, -0.5, -0.75);
    int64_t start = nowMs();
    // Readings come every 1/15 s, about 67 ms, so 70 ms of virtual time is sure to contain one
    // taken after the new values were set.
    while (nowMs() - start < 70)
        step();
    EXPECT_DOUBLE_EQ(game()->m_pDevice->m_dRaw[0], 0.25);
    EXPECT_DOUBLE_EQ(game()->m_pDevice->m_dRaw[1], -0.5);
    EXPECT_DOUBLE_EQ(game()->m_pDevice->m_dRaw[2], -0.75);
}

TEST_F(ShellTest, ArrowKeysTiltTheDeviceAsThePlayerHoldsIt)
{
    host::UIAccelerometer* acc = host::UIAccelerometer::sharedAccelerometer();
    struct Case {
        host::UIInterfaceOrientation held;
        host::HostKey key;
        double x, y;
    } cases[] = {
        {host::UIInterfaceOrientationLandscapeLeft, host::KEY_RIGHT, 0.0, 0.5},
        {host::UIInterfaceOrientationLandscapeLeft, host::KEY_LEFT, 0.0, -0.5},
        {host::UIInterfaceOrientationLandscapeLeft, host::KEY_UP, -0.5, 0.0},
        {host::UIInterfaceOrientationLandscapeLeft, host::KEY_DOWN, 0.5, 0.0},
        {host::UIInterfaceOrientationLandscapeRight, host::KEY_RIGHT, 0.0, -0.5},
        {host::UIInterfaceOrientationLandscapeRight, host::KEY_UP, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        host::UIDevice::currentDevice()->setHeldOrientation(c.held);
        host::InputEvent key;
        key.kind = host::InputEvent::KEY_PRESS;
        key.key = c.key;
        input(key);
        host::UIAcceleration a = acc->currentReading();
        EXPECT_NEAR(a.x, c.x, 1e-9) << c.held << " key " << c.key;
        EXPECT_NEAR(a.y, c.y, 1e-9) << c.held << " key " << c.key;
        EXPECT_NEAR(a.x * a.x + a.y * a.y + a.z * a.z, 1.0, 1e-9);
        // Releasing the key brings the reading back to flat, so the next row starts without a tilt
        // left over from this one.
        key.kind = host::InputEvent::KEY_RELEASE;
        input(key);
        EXPECT_DOUBLE_EQ(acc->currentReading().z, -1.0) << "released: flat";
    }
}

TEST_F(ShellTest, OnlineHostIsMadeUpdatedAndDroppedWithTheGLStateRestored)
{
    startGame();
    ASSERT_TRUE(runFrame());
    game()->EnterState(GAMESTATE_VENDREL, 0, 0);
    // GL hands out one recorded error per call, so the loop empties them. Errors from earlier
    // drawing would otherwise be blamed on the frames below.
    while (glGetError() != GL_NO_ERROR) {
    }
    ASSERT_TRUE(runFrame());
    // The online interface shows its login screen until the player leaves it.
    ASSERT_NE(view()->m_pVendrel, nullptr);
    ASSERT_TRUE(runFrame());
    ASSERT_NE(view()->m_pVendrel, nullptr);
    // Takes the place of the player leaving the login screen. The host is still there after this
    // call; the next frame finds it finished and drops it.
    view()->m_pVendrel->PopVendrelState(true);
    while (glGetError() != GL_NO_ERROR) {
    }
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(view()->m_pVendrel, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no matrix stack underflow";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 480);
    // The return to the menu may take several frames, so up to 20 are allowed, and the state check
    // after the loop catches a game that never leaves.
    for (int i = 0; i < 20 && game()->m_nState == GAMESTATE_VENDREL; ++i)
        ASSERT_TRUE(runFrame());
    EXPECT_EQ(game()->m_nState, GAMESTATE_SELECT);
}

TEST_F(ShellTest, OnlineHostOfTheViewIsTheOneTheAchievementsReportTo)
{
    // One class serves the GL view (the host it makes and drives) and the
    // achievements (the trophies they report), in one program.
    startGame();
    ASSERT_TRUE(runFrame());
    // A host made by hand, apart from any the view makes. The trophy is completed through the
    // achievement manager and read back through the static loader, which ties both to the same
    // online layer.
    CVendrel host(m_app.get(), nullptr, view(), 0, "", false);
    host.SetInviteToPlay(false);
    host.handleTouch(10.0f, 20.0f, true);
    CAchievementManager::GetInstance()->Complete(13);
    // The caller owns the returned array and must free it with delete[], which this pointer type
    // does. Byte n stands for trophy n.
    std::unique_ptr<char[]> trophies(CVendrel::LoadTrophyData(-1));
    ASSERT_NE(trophies, nullptr) << "recorded in the online layer's trophy file";
    EXPECT_EQ(trophies[13], 1);
    EXPECT_FALSE(host.Update()) << "the login screen is up";
    host.PopVendrelState(true);
    EXPECT_TRUE(host.Update());
}

TEST_F(ShellTest, AnimationIntervalIsStoredButTheTickStaysNineMilliseconds)
{
    startGame();
    view()->setAnimationInterval(0.2);
    EXPECT_DOUBLE_EQ(view()->animationInterval(), 0.2);
    ASSERT_TRUE(view()->animationTimer()->isValid());
    EXPECT_DOUBLE_EQ(view()->animationTimer()->timeInterval(), 0.009);
    // With the timer gone, storing a new interval must not bring one back; ticking resumes only
    // through the explicit start at the end.
    view()->stopAnimation();
    view()->setAnimationInterval(0.005);
    EXPECT_FALSE(view()->animationTimer()) << "no timer pending: the interval is only stored";
    view()->startAnimation();
}

// Calls the draw method directly, so the tick falls at an exact millisecond and not on the 9 ms
// grid. An interval of 0 still needs the clock to move: 0 ms later gives no frame, 1 ms later
// gives one.
TEST_F(ShellTest, ATickRunsAFrameOnlyWhenTheClockMovedPastTheInterval)
{
    startGame();
    struct Case {
        int interval;
        int delayMs; // from the previous frame's start to the tick
        int frames;
    } cases[] = {
        {30, 30, 0}, {30, 31, 1}, {0, 0, 0}, {0, 1, 1}, {60, 60, 0}, {60, 61, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(runFrame());
        game()->m_nFrameInterval = c.interval;
        const int64_t frameStart = nowMs();
        ASSERT_EQ(view()->end_time, frameStart);
        const uint64_t before = m_app->gameFrames();
        m_clock.advanceTo((frameStart + c.delayMs) * 1000);
        view()->drawView();
        EXPECT_EQ(m_app->gameFrames() - before, static_cast<uint64_t>(c.frames))
            << "interval " << c.interval << ", " << c.delayMs << " ms later";
        // A tick without a frame leaves the end time alone, so the elapsed time keeps adding up
        // from the last frame until it exceeds the interval.
        EXPECT_EQ(view()->end_time, c.frames ? frameStart + c.delayMs : frameStart);
    }
    game()->m_nFrameInterval = 30;
}

TEST_F(ShellTest, MovieRequestedDuringPlayTakesItsTickWholeAndLeavesTheAllScopeOpen)
{
    startGame();
    ASSERT_TRUE(runFrame());
    tick();
    // An ordinary tick: "ot" is the 9 ms between two ticks, "all" the tick itself.
    EXPECT_EQ(TTimer::TMap["ot"].last, 9);
    EXPECT_EQ(TTimer::TMap["all"].end, nowMs());

    // With an interval of 0 any ordinary tick would run a frame, so a missing one can be put down
    // to the movie.
    game()->m_nFrameInterval = 0;
    const int allEnd = TTimer::TMap["all"].end;
    const uint64_t frames = m_app->gameFrames();
    const uint64_t presents = view()->context()->presentCount();
    startMovie(2, 0);
    tick();
    EXPECT_EQ(m_app->gameFrames(), frames) << "no frame while the movie has the tick";
    EXPECT_EQ(view()->context()->presentCount(), presents);
    EXPECT_EQ(TTimer::TMap["ot"].end, nowMs());
    EXPECT_EQ(TTimer::TMap["all"].end, allEnd) << "the movie's tick leaves the all scope open";
    EXPECT_TRUE(view()->animationTimer()->isValid()) << "the movie's tick re-arms";
    // The movie over, the next tick runs a frame again (the game started once).
    CGame* started = game();
    tick();
    EXPECT_EQ(m_app->gameFrames(), frames + 1);
    EXPECT_EQ(game(), started);
    game()->m_nFrameInterval = 30;
}

// The request flag asks for a link and the delegate pointer marks a connection in progress. While
// the pointer is set, the request must wait untouched; once it is null, the frames act on it.
TEST_F(ShellTest, SharingAndMoreGamesLinksOpenOnceWhileNoConnectionExists)
{
    startGame();
    ASSERT_TRUE(runFrame());
    TwitterUtilityDelegate twitterConnection;
    MoreThorskDelegate moreConnection;
    struct Case {
        int state;
        bool* flag;
        bool connectionExists;
    } cases[] = {
        {GAMESTATE_TWITTER, &g_bTouchTwitter, true},
        {GAMESTATE_TWITTER, &g_bTouchTwitter, false},
        {GAMESTATE_MORETHORSK, &g_bTouchMoreThorsk, true},
        {GAMESTATE_MORETHORSK, &g_bTouchMoreThorsk, false},
    };
    for (const Case& c : cases) {
        const bool twitter = c.state == GAMESTATE_TWITTER;
        game()->EnterState(c.state, 0, 0);
        // Points the global at a local object for the length of one case. It is cleared at the end
        // of the loop body, before that object can go out of scope.
        g_pTwDelegate = twitter && c.connectionExists ? &twitterConnection : nullptr;
        g_pMSDelegate = !twitter && c.connectionExists ? &moreConnection : nullptr;
        *c.flag = true;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(runFrame());
        ASSERT_EQ(game()->m_nState, c.state);
        if (c.connectionExists) {
            // Nothing is opened: the request and the connection stay as they were.
            EXPECT_TRUE(*c.flag) << c.state;
            // The two delegates are of unrelated types, so both are cast to void* to fit one
            // conditional expression.
            EXPECT_EQ(twitter ? static_cast<void*>(g_pTwDelegate) : static_cast<void*>(g_pMSDelegate),
                      twitter ? static_cast<void*>(&twitterConnection) : static_cast<void*>(&moreConnection));
        } else {
            // The link was opened: its request was taken up.
            EXPECT_TRUE(!*c.flag || (twitter ? g_pTwDelegate != nullptr : g_pMSDelegate != nullptr)) << c.state;
        }
        g_pTwDelegate = nullptr;
        g_pMSDelegate = nullptr;
        *c.flag = false;
    }
}

// Movie state 2 is the one that holds the game paused on return; states 1 and 0 let it resume.
// Ticking restarts in all three cases, since the movie needs ticks too.
TEST_F(ShellTest, BecomingActiveDuringAMovieTicksAgainButLeavesTheGamePaused)
{
    startGame();
    struct Case {
        int movieState;
        bool pausedAfter;
    } cases[] = {{2, true}, {1, false}, {0, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(runFrame());
        delegate()->applicationWillResignActive(m_app.get());
        ASSERT_TRUE(game()->m_bPaused);
        // Set between resigning and becoming active, so the pause is the ordinary one and only the
        // return sees the movie state.
        m_nMoviePlayState = c.movieState;
        delegate()->applicationDidBecomeActive(m_app.get());
        EXPECT_EQ(game()->m_bPaused, c.pausedAfter) << "movie state " << c.movieState;
        EXPECT_TRUE(view()->animationTimer() && view()->animationTimer()->isValid()) << "movie state " << c.movieState;
        EXPECT_DOUBLE_EQ(view()->animationInterval(), 0.005);
        EXPECT_FALSE(g_bDisplaySubtitle) << "subtitles stay off after an interruption";
        // The movie's end resumes the game.
        m_nMoviePlayState = 0;
        GameResume();
    }
}

TEST_F(ShellTest, TerminatingBeforeTheGameStartedWritesNothing)
{
    ASSERT_FALSE(isInitilized);
    // Terminating with no game must neither create one nor touch the save file, which the two
    // checks below confirm.
    delegate()->applicationWillTerminate(m_app.get());
    EXPECT_EQ(game(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/thorsksave.sav"));
    // After the start, terminating saves.
    startGame();
    delegate()->applicationWillTerminate(m_app.get());
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/thorsksave.sav"));
}

// Tests a plain function, so it needs no running shell. Languages 1 to 4 keep their number and 6
// becomes 5; 0, 5, 7, 8 and the negative value give 0.
TEST(PromotionLanguage, GameLanguagesMapToThePromotionViewsNumbers)
{
    const int expected[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {6, 5}, {7, 0}, {8, 0}, {-1, 0}};
    for (const auto& c : expected)
        EXPECT_EQ(KPBLanguage(c[0]), c[1]) << "game language " << c[0];
}

} // namespace
