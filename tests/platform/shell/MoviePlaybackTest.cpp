// The movie gate of the GL view and the movie player: requests, the three
// ways a movie is shown, its end by itself, by the skip button and by the
// standard controls, the game and the user's music paused around it, and
// its pictures on the screen.

#include "MovieFixture.h"

#include "CGame.h"
#include "GameStart.h"
#include "MPMoviePlayerController.h"
#include "MoviePlayback.h"
#include "PellixSoundManager.h"
#include "SoundProbe.h"
#include "UIApplication.h"
#include "VideoSubtitles.h"
#include "substView.h"

#include <cstdlib>
#include <vector>

namespace {

TEST_F(MovieTest, MovieNamesAreTheIntroAndTheLogoOnly)
{
    struct Case {
        int movie;
        const char* name;
    } cases[] = {{0, "thorsk.m4v"}, {1, "logo.m4v"}, {2, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        if (c.name)
            EXPECT_STREQ(getMovieName(c.movie), c.name) << c.movie;
        else
            EXPECT_EQ(getMovieName(c.movie), nullptr) << c.movie;
    }
}

TEST_F(MovieTest, RequestsAreTakenOnlyWhileNoMovieIsRequestedOrPlaying)
{
    startGame();
    writeMovie("thorsk.m4v");
    struct Case {
        int state;
        bool taken;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        m_nMoviePlayState = c.state;
        m_nCurMovieId = 7;
        m_nMovieUIType = 5;
        startMovie(0, 1);
        EXPECT_EQ(m_nMoviePlayState, c.taken ? 1 : c.state) << c.state;
        EXPECT_EQ(m_nCurMovieId, c.taken ? 0 : 7) << c.state;
        EXPECT_EQ(m_nMovieUIType, c.taken ? 1 : 5) << c.state;
        m_nMoviePlayState = 0;
    }
    // A request during a real movie is lost; after its end a new one is taken.
    startMovie(0, 0);
    tick();
    ASSERT_EQ(m_nMoviePlayState, 2);
    startMovie(1, 2);
    EXPECT_EQ(m_nCurMovieId, 0);
    EXPECT_EQ(m_nMovieUIType, 0);
    ASSERT_TRUE(tickUntilMovieState(0));
    startMovie(1, 2);
    EXPECT_EQ(m_nMoviePlayState, 1);
    EXPECT_EQ(m_nCurMovieId, 1);
}

TEST_F(MovieTest, EachUiTypeShowsItsControlsPausesTheGameAndItsEndResumesIt)
{
    startGame();
    ASSERT_TRUE(runFrame());
    writeMovie("thorsk.m4v");
    struct Case {
        int uiType;
        int controlMode;
        bool overlay;
    } cases[] = {{0, host::MPMovieControlModeHidden, false},
                 {1, host::MPMovieControlModeDefault, false},
                 {2, host::MPMovieControlModeHidden, true}};
    for (const Case& c : cases) {
        startMovie(0, c.uiType);
        const uint64_t frames = m_app->gameFrames();
        const uint64_t presents = view()->context()->presentCount();
        tick();
        ASSERT_EQ(m_nMoviePlayState, 2) << c.uiType;
        ASSERT_NE(view()->mpmpc, nullptr);
        EXPECT_EQ(view()->mpmpc->movieControlMode(), c.controlMode) << c.uiType;
        EXPECT_EQ(view()->mpmpc->scalingMode(), host::MPMovieScalingModeAspectFit);
        EXPECT_EQ(view()->m_subtitles != nullptr, c.overlay) << c.uiType;
        // The overlay lies over the player's view, which lies over the GL view.
        host::UIWindow* window = host::UIWindow::keyWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->touchTarget(),
                  c.overlay ? static_cast<host::UIView*>(view()->m_subtitles) : view()->mpmpc->view());
        EXPECT_TRUE(game()->m_bPaused) << c.uiType;

        // The movie runs its second; the game runs no frame meanwhile, but
        // the movie's pictures are presented.
        for (int i = 0; i < 400 && m_nMoviePlayState == 2; ++i) {
            tick();
            if (m_nMoviePlayState == 2) {
                ASSERT_EQ(m_app->gameFrames(), frames) << c.uiType;
            }
        }
        ASSERT_EQ(m_nMoviePlayState, 0) << c.uiType;
        EXPECT_GT(view()->context()->presentCount(), presents + 10) << c.uiType;
        EXPECT_GE(nowMs(), 1000);
        EXPECT_EQ(view()->mpmpc, nullptr);
        EXPECT_EQ(view()->m_subtitles, nullptr);
        EXPECT_EQ(window->touchTarget(), static_cast<host::UIView*>(view()));
        EXPECT_FALSE(game()->m_bPaused) << c.uiType;
        ASSERT_TRUE(runFrame()) << c.uiType;
    }
}

TEST_F(MovieTest, MissingOrUndecodableMovieEndsAtOnce)
{
    startGame();
    ASSERT_TRUE(runFrame());
    // Not a movie at all, and none there.
    FILE* f = std::fopen((m_dir + "/thorsk.m4v").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is no movie", f);
    std::fclose(f);
    for (int movie : {0, 1}) {
        startMovie(movie, 2);
        tick();
        EXPECT_EQ(m_nMoviePlayState, 2);
        EXPECT_TRUE(game()->m_bPaused);
        // The end is reported before the next tick.
        const uint64_t frames = m_app->gameFrames();
        step();
        EXPECT_EQ(m_nMoviePlayState, 0) << movie;
        EXPECT_EQ(view()->m_subtitles, nullptr);
        EXPECT_FALSE(game()->m_bPaused);
        ASSERT_TRUE(runFrame());
        EXPECT_GT(m_app->gameFrames(), frames);
    }
}

TEST_F(MovieTest, SkipButtonOfTheOverlayEndsTheMovie)
{
    startGame();
    writeMovie("thorsk.m4v", 150);
    startMovie(0, 2);
    tick();
    ASSERT_NE(view()->m_subtitles, nullptr);
    substView* overlay = view()->m_subtitles;
    const host::CGPoint skip = {295, 50};
    // The buttons are hidden: the first tap shows them, the second skips.
    tap(skip);
    EXPECT_EQ(overlay->m_skipBtn->alpha(), 1.0f);
    tick();
    EXPECT_EQ(m_nMoviePlayState, 2);
    tap(skip);
    tick();
    EXPECT_EQ(m_nMoviePlayState, 0);
    EXPECT_EQ(view()->m_subtitles, nullptr);
    EXPECT_LT(nowMs(), 1000) << "a ten-second movie ended early";
    EXPECT_FALSE(game()->m_bPaused);
}

TEST_F(MovieTest, StandardControlsPauseAndEndTheMovie)
{
    startGame();
    writeMovie("thorsk.m4v", 60);
    startMovie(0, 1);
    tick();
    host::MPMoviePlayerController* player = view()->mpmpc;
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 10; ++i)
        tick();
    // A tap shows the controls; "pause" holds the movie's time.
    tap({160, 240});
    ASSERT_EQ(player->pauseButton()->alpha(), 1.0f);
    host::CGPoint pause = player->pauseButton()->center(), end = player->endButton()->center();
    tap(pause);
    ASSERT_TRUE(player->isPaused());
    EXPECT_EQ(player->pauseButton()->title(), "play");
    const int64_t held = player->currentPlaybackMicros();
    const int shown = player->picturesShown();
    for (int i = 0; i < 50; ++i)
        tick();
    EXPECT_EQ(player->currentPlaybackMicros(), held);
    EXPECT_EQ(player->picturesShown(), shown);
    tap(pause);
    EXPECT_FALSE(player->isPaused());
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_GT(player->picturesShown(), shown);
    // "end" ends it like a movie that ran out: the game resumes.
    tap(end);
    tick();
    EXPECT_EQ(m_nMoviePlayState, 0);
    EXPECT_EQ(view()->mpmpc, nullptr);
    EXPECT_FALSE(game()->m_bPaused);
}

TEST_F(MovieTest, UserMusicIsPausedForEveryMovieAndPlaysAgainAfterIt)
{
    testsupport::SoundProbe::reset(1);
    startGame();
    ASSERT_TRUE(runFrame());
    ASSERT_NE(PellixSoundManager::GetInstance(), nullptr);
    host::ScriptedMusicLibrary& music = testsupport::SoundProbe::library();
    // The user plays music of their own.
    music.setState(1);
    writeMovie("thorsk.m4v", 5);
    startMovie(0, 0);
    tick();
    EXPECT_TRUE(g_isPlayingUserMusic);
    EXPECT_EQ(music.playbackState(), 2);
    ASSERT_TRUE(tickUntilMovieState(0));
    EXPECT_EQ(music.playbackState(), 1);
    // The flag stays: after a later movie the player is started again even
    // though the user had stopped it meanwhile.
    music.setState(0);
    startMovie(0, 0);
    tick();
    ASSERT_TRUE(tickUntilMovieState(0));
    EXPECT_EQ(music.playbackState(), 1);
    pellix::SetMusicLibrary(nullptr);
}

TEST_F(MovieTest, DecodedPicturesReachTheScreenFittedWithTheirAspect)
{
    startGame();
    writeMovie("thorsk.m4v", 30);
    startMovie(0, 0);
    for (int i = 0; i < 20; ++i)
        tick();
    ASSERT_EQ(m_nMoviePlayState, 2);
    ASSERT_GT(view()->mpmpc->picturesShown(), 1);
    // Its sound is decoded along (and played where there is a sound device).
    EXPECT_GT(view()->mpmpc->soundFramesPlayed(), 0);
    const std::vector<uint8_t>& picture = m_app->lastPicture();
    ASSERT_EQ(picture.size(), 480u * 320u * 4u);
    auto at = [&](int x, int y) { return &picture[(static_cast<size_t>(y) * 480 + x) * 4]; };
    // 64 x 48 fits the 480 x 320 screen at 320 / 48: 427 wide, bars of 26
    // on the left and the right. The test card is red on the left and
    // blue on the right, the moving square along its top.
    struct Probe {
        int x, y;
        int r, g, b;
    } probes[] = {{10, 160, 0, 0, 0},     {470, 160, 0, 0, 0},    {60, 200, 220, 30, 30},
                  {200, 300, 220, 30, 30}, {300, 200, 30, 30, 220}, {420, 300, 30, 30, 220}};
    for (const Probe& p : probes) {
        const uint8_t* c = at(p.x, p.y);
        EXPECT_NEAR(c[0], p.r, 24) << p.x << "," << p.y;
        EXPECT_NEAR(c[1], p.g, 24) << p.x << "," << p.y;
        EXPECT_NEAR(c[2], p.b, 24) << p.x << "," << p.y;
    }
    // The picture moves: the square is elsewhere a few pictures on.
    std::vector<uint8_t> before(picture);
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_NE(m_app->lastPicture(), before);
}

} // namespace

TEST_F(MovieTest, OverlayLeftFromAnEarlierMovieMakesWayForTheNewOne)
{
    startGame();
    game()->EnterState(GAMESTATE_NONE, 0, 0);
    writeMovie("thorsk.m4v");
    substView* left = new substView(host::CGRectMake(0, 0, 320, 480));
    host::UIWindow::keyWindow()->addSubview(left);
    view()->m_subtitles = left;
    startMovie(0, 2);
    tick();
    ASSERT_EQ(m_nMoviePlayState, 2);
    ASSERT_NE(view()->m_subtitles, nullptr);
    // The new overlay takes the touches; the old one is gone from the window
    // and from memory (the exit leak check finds it otherwise).
    EXPECT_EQ(host::UIWindow::keyWindow()->touchTarget(), static_cast<host::UIView*>(view()->m_subtitles));
}
