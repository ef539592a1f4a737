// The mini-game session: how it enters (black loading screen from a stage,
// the description from the menus), its countdown, the clamped frame time,
// the overall time limit, the pause button, the result menu and the report;
// and the base classes' edge cases.

#include "MiniGameTestWorld.h"

#include "CGameMenuBase.h"
#include "CMiniGame_Cowboy.h"
#include "CMiniGame_Dancing.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace minigametest {
namespace {

// Drives the session a frame at a time on a clock that the tests step themselves, so that limits
// can be checked to the millisecond. Some tests skip the opening pages by entering a state
// directly, and the last ones leave the session in the background and exercise the base classes on
// their own.
class MiniGameHostTest : public MiniGameWorld {
protected:
    /// One frame of the session as the game loop runs it, the clock stepped first.
    void HostFrame(unsigned ms = 30)
    {
        Advance(ms);
        host->RenderPrivateData();
        // The touches are dropped after the frame that read them. Left in place, one tap would be
        // seen again by the next frame and could act on the page that follows.
        game->m_pMouseEventManager->Clear();
    }
    // Puts the touch and the lift before the same frame, so a single HostFrame sees the whole tap.
    void Tap(int x, int y)
    {
        Down(x, y);
        Up(x, y);
    }
};

// Mode 1 keeps a frame between 28 and 40 ms, mode 0 between 50 and 100. The lower end of mode 1 is
// a small step: 28.5 still becomes 28, while 28.6 passes unchanged.
TEST_F(MiniGameHostTest, TheFrameTimeIsClampedToTheBandOfTheFrameRateMode)
{
    const struct {
        float delta;
        int mode;
        float expected;
    } cases[] = {
        { 5, 1, 28 }, { 300, 1, 40 }, { 28.5f, 1, 28 }, { 28.6f, 1, 28.6f }, { 35, 1, 35 },
        { 5, 0, 50 }, { 300, 0, 100 }, { 75, 0, 75 },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.expected, CGameMiniGame::ClampFrameTime(c.delta, c.mode)) << c.delta << " in mode " << c.mode;

    // The session runs in mode 1 and measures the real clock between frames.
    OpenHost(MINIGAME_TYPE_DANCING, false);
    EXPECT_EQ(1, game->m_pAIManager->m_nAIFPSMode);
    // The first call only sets the point from which the next one measures, so its result is not
    // looked at.
    host->ClampedFrameTime();
    Advance(5);
    EXPECT_FLOAT_EQ(28.0f, host->ClampedFrameTime());
    Advance(300);
    EXPECT_FLOAT_EQ(40.0f, host->ClampedFrameTime());
}

// Both ways meet at the description page; only a session from a stage passes through the loading
// state first.
TEST_F(MiniGameHostTest, FromTheMenusTheDescriptionComesAtOnceFromAStageAfterSixBlackSeconds)
{
    for (bool fromStage : { false, true }) {
        SCOPED_TRACE(fromStage ? "from a stage" : "from the menus");
        OpenHost(MINIGAME_TYPE_DANCING, fromStage);
        const unsigned start = s_now;
        ASSERT_EQ(fromStage ? CGameMiniGame::STATE_LOADING : CGameMiniGame::STATE_DESCRIPTION, host->m_nMiniGameState);
        // From the menus this loop does not run at all. The 10000 ms are a cap for a loading
        // screen that never ends.
        while (host->m_nMiniGameState == CGameMiniGame::STATE_LOADING && s_now - start < 10000)
            HostFrame();
        if (fromStage) {
            // The clock moves in steps of 30 ms, so the end cannot be pinned to one millisecond.
            // The bounds allow a few frames after the full six seconds but none before.
            EXPECT_GT(s_now - start, 5999u);
            EXPECT_LT(s_now - start, 6100u);
        }
        EXPECT_EQ(CGameMiniGame::STATE_DESCRIPTION, host->m_nMiniGameState);
        // Frames without a touch keep the page; a touch starts the countdown.
        HostFrame();
        EXPECT_EQ(CGameMiniGame::STATE_DESCRIPTION, host->m_nMiniGameState);
        Tap(240, 160);
        HostFrame();
        EXPECT_EQ(CGameMiniGame::STATE_COUNTDOWN, host->m_nMiniGameState);
        Close();
    }
}

// The countdown goes by frames and not by time: HostFrame steps the same 30 ms in both modes, yet
// 80 counts take 80 frames at one a frame and 40 at two.
TEST_F(MiniGameHostTest, TheCountdownLastsEightyCountsTwoAFrameInMode0)
{
    for (int mode : { 1, 0 }) {
        SCOPED_TRACE(mode);
        OpenHost(MINIGAME_TYPE_DANCING, false);
        // Set after opening, because an opened session runs in mode 1.
        game->m_pAIManager->SetAIFPSMode(mode);
        host->EnterState(CGameMiniGame::STATE_COUNTDOWN);
        int frames = 0;
        while (host->m_nMiniGameState == CGameMiniGame::STATE_COUNTDOWN && frames < 200) {
            HostFrame();
            ++frames;
        }
        EXPECT_EQ(mode == 1 ? 80 : 40, frames);
        EXPECT_EQ(CGameMiniGame::STATE_PLAYING, host->m_nMiniGameState);
        Close();
    }
}

// Both limits have to be passed, not just reached. At exactly 2000 ms before the end there is no
// warning, and one millisecond later there is. Another 1999 ms reach the limit itself without
// stopping the session, and one more stops it.
TEST_F(MiniGameHostTest, TheTimeLimitWarnsTwoSecondsAheadAndEndsTheSessionBackWhereItCameFrom)
{
    for (bool fromStage : { false, true }) {
        SCOPED_TRACE(fromStage ? "from a stage" : "from the menus");
        // A kind without a game: the session runs its states with nothing hosted.
        OpenHost(4, fromStage);
        host->InitiaFinished();
        EXPECT_EQ(nullptr, host->m_pMiniGame);
        host->EnterState(CGameMiniGame::STATE_COUNTDOWN);
        Advance(CGameMiniGame::TIME_LIMIT - 2000);
        // Called directly rather than through HostFrame, which would add 30 ms of its own and step
        // over the moments tested here.
        host->RenderPrivateData();
        EXPECT_FALSE(host->m_bTimeWarning);
        Advance(1);
        host->RenderPrivateData();
        EXPECT_TRUE(host->m_bTimeWarning);
        Advance(1999);
        host->RenderPrivateData();
        EXPECT_FALSE(host->m_bStop);
        Advance(1);
        host->RenderPrivateData();
        EXPECT_TRUE(host->m_bStop);
        // The exit code tells where to return to: 1 for the stage, 2 for the menus.
        EXPECT_EQ(fromStage ? 1u : 2u, host->m_nExitCode);
        Close();
    }
}

// Touching the button only marks it as pressed; the lift decides. A lift at (120, 120) drops the
// press without a pause, while one at (25, 25), a little away from the touch but still inside,
// opens the menu.
TEST_F(MiniGameHostTest, ThePauseButtonPausesWhenLiftedInsideIt)
{
    CMiniGame_Dancing* dance = Open<CMiniGame_Dancing>(MINIGAME_TYPE_DANCING);
    ASSERT_NE(nullptr, dance);
    host->EnterState(CGameMiniGame::STATE_PLAYING);
    HostFrame();
    // Lifted outside the button: no pause.
    Down(20, 20);
    HostFrame();
    EXPECT_TRUE(host->m_bPausePressed);
    Up(120, 120);
    HostFrame();
    EXPECT_FALSE(host->m_bPause);
    EXPECT_EQ(-1, host->m_nMenuType);
    // Pressed and lifted inside it: the pause menu.
    Down(20, 20, 2);
    HostFrame();
    Up(25, 25, 2);
    HostFrame();
    EXPECT_TRUE(host->m_bPause);
    EXPECT_EQ(GAMEMENU_MINIGAME_INGAME, host->m_nMenuType);
    EXPECT_FALSE(host->m_bPausePressed);

    // Paused, the game stands still.
    const float clock = dance->m_fGameTime;
    // The session's clock goes on by 300 ms here, but none of it may reach the dance.
    for (int i = 0; i < 10; ++i)
        HostFrame();
    EXPECT_EQ(clock, dance->m_fGameTime);
}

// The end of a game is noticed by asking it once a frame, and this goes on during a pause. The
// result still has to wait, since it must not replace the pause menu while that is open.
TEST_F(MiniGameHostTest, WhilePausedTheGameIsStillAskedWhetherItIsOverAndItsResultFollowsTheMenu)
{
    CMiniGame_Cowboy* ride = Open<CMiniGame_Cowboy>(MINIGAME_TYPE_COWBOY);
    ASSERT_NE(nullptr, ride);
    host->EnterState(CGameMiniGame::STATE_PLAYING);
    host->EnterGameMenu(GAMEMENU_MINIGAME_INGAME, 0);
    host->Pause();
    // The ride reports its end only after being asked five times, which the five paused frames
    // below use up.
    ride->SetGameOver(5);
    for (int i = 0; i < 5; ++i)
        HostFrame();
    // The ride's result waits out its delay one question a frame.
    EXPECT_EQ(0, ride->m_nGameOverDelay);
    EXPECT_EQ(GAMEMENU_MINIGAME_INGAME, host->m_nMenuType);
    // Once the pause menu has closed, the result opens with the report.
    host->EnterGameMenu(-1, 0);
    host->Resume();
    HostFrame();
    EXPECT_EQ(GAMEMENU_MINIGAME_RESULT, host->m_nMenuType);
    EXPECT_TRUE(host->m_bPause);
    EXPECT_FALSE(host->m_bGame2D);
    EXPECT_EQ(0, host->m_Report.level);
    EXPECT_EQ(7, host->m_Report.levelCount);
    EXPECT_EQ(0, host->m_Report.coins);
}

// ---------------------------------------------------------------------------
// The base classes

TEST_F(MiniGameHostTest, TheFactoryMakesTheFourKindsAndNoOther)
{
    OpenHost(MINIGAME_TYPE_ARCHERY, false);
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        CMiniGame_Base* made = CMiniGame_Base::CreateMiniGame(kind);
        if (kind == 4) {
            EXPECT_EQ(nullptr, made);
            continue;
        }
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(kind, made->GetType());
        // The game's camera is the active one while it lives, the previous one after.
        EXPECT_EQ(made->m_pCamera, CZozDevice::GetSceneManager()->getActiveCamera());
        // Taken before the delete, as the game that holds it is gone afterwards. Restoring this
        // camera also lets the next kind start from the same scene.
        zoz::scene::ICameraSceneNode* before = made->m_pPrevCamera;
        delete made;
        EXPECT_EQ(before, CZozDevice::GetSceneManager()->getActiveCamera());
    }
}

// Without a timeline there is nothing that could reach an end, so even a clip that does not loop
// counts as still playing. The clip's number is remembered all the same.
TEST_F(MiniGameHostTest, AnActorWithoutATimelineNeverEndsItsClipAndOneWithATimelineDoes)
{
    OpenHost(MINIGAME_TYPE_ARCHERY, false);
    CMiniGame_Actor_Base plain;
    plain.SetCurrentAnimation(3, false);
    EXPECT_FALSE(plain.IsAnimationEnd());
    EXPECT_EQ(3, plain.GetCurrentAnimation());

    CMiniGame_Actor_Base flash;
    ASSERT_TRUE(flash.BuildScene("Actors/ball_flash1.bdae", true));
    ASSERT_NE(nullptr, flash.m_pTimeline);
    flash.AttachNode();
    flash.SetCurrentAnimation(0, false);
    EXPECT_FALSE(flash.IsAnimationEnd());
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // Twenty updates of 30 take the clip past its end. A clip set to loop would not serve here.
    for (int i = 0; i < 20; ++i)
        smgr->update(30.0f, false);
    EXPECT_TRUE(flash.IsAnimationEnd());
}

// A full turn is 65536 units, so 16384 is 90 degrees. A quaternion holds half the angle, which is
// why the sine and cosine of 45 degrees, both about 0.7071, are expected in Y and W.
TEST_F(MiniGameHostTest, AYawOfAQuarterOfTheUnitsTurnsANodeAQuarterTurnAboutY)
{
    OpenHost(MINIGAME_TYPE_ARCHERY, false);
    CMiniGame_Actor_Base actor;
    ASSERT_TRUE(actor.BuildScene("Actors/ball.bdae", false));
    actor.m_nYaw = 16384;
    actor.m_vPosition = zoz::core::vector3df(10, 20, 30);
    // Writing the yaw and position only changes the actor's fields; this call passes them on to
    // the node.
    actor.UpdateRotateAndPosition();
    const zoz::core::quaternion q = actor.m_pNode->getRotation();
    EXPECT_NEAR(0.0f, q.X, 1e-5f);
    EXPECT_NEAR(std::sin(3.14159265f / 4), q.Y, 1e-5f);
    EXPECT_NEAR(0.0f, q.Z, 1e-5f);
    EXPECT_NEAR(std::cos(3.14159265f / 4), q.W, 1e-5f);
    EXPECT_EQ(zoz::core::vector3df(10, 20, 30), actor.m_pNode->getPosition());
}

// Of two opposite keys held together one wins: left over right with 11 and 12, up over down with
// 10 and 13. Keys 4 and 8 share the one fire bit, while 2 and 3 keep a bit each.
TEST_F(MiniGameHostTest, TheKeySnapshotKeepsOneOfEachPairAndOneFireBit)
{
    CMiniGame_Actor_Base actor;
    const struct {
        std::vector<int> keys;
        int held;
    } cases[] = {
        { { 11, 12 }, CMiniGame_Actor_Base::KEY_LEFT },
        { { 12 }, CMiniGame_Actor_Base::KEY_RIGHT },
        { { 10, 13 }, CMiniGame_Actor_Base::KEY_UP },
        { { 13, 1 }, CMiniGame_Actor_Base::KEY_DOWN | CMiniGame_Actor_Base::KEY_1 },
        { { 4, 8 }, CMiniGame_Actor_Base::KEY_FIRE },
        { { 2, 3 }, CMiniGame_Actor_Base::KEY_2 | CMiniGame_Actor_Base::KEY_3 },
    };
    for (const auto& c : cases) {
        for (int k : c.keys)
            game->m_pPad->KeyClick(k, true);
        actor.UpdateControlInfo();
        EXPECT_EQ(c.held, actor.m_nKeyHold);
        EXPECT_EQ(c.held, actor.m_nKeyPressed);
        // Moves the pad on a frame with the keys still down. The next snapshot must then hand the
        // old values to the previous fields before it reads the keys again.
        game->m_pPad->UpdateKeyStatus();
        actor.UpdateControlInfo();
        EXPECT_EQ(c.held, actor.m_nPrevKeyHold);
        EXPECT_EQ(c.held, actor.m_nKeyHold) << "still held";
        EXPECT_EQ(c.held, actor.m_nPrevKeyPressed);
        // Released and updated before the next case, or these keys would show up in its snapshot
        // too.
        for (int k : c.keys)
            game->m_pPad->KeyClick(k, false);
        game->m_pPad->UpdateKeyStatus();
    }
}

} // namespace
} // namespace minigametest
