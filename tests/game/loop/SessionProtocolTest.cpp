/*
 * Drives CHQGameWndSession frame by frame and checks which calls it makes and in what order.
 * LoggingSession overrides the loading steps and the drawing calls so that each leaves a word in
 * its log, which the tests join and compare with an expected line. A frame goes to LoadingLoop
 * while m_bLoading is set and to MainRenderLoop otherwise, so StartSession has to come before the
 * frames when loading is under test. The last two tests use small sessions of their own, for key
 * ageing and for a stage that leaves its state while it draws.
 */
#include "GameLoopFixture.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "HUD.h"

#include <string>
#include <vector>

namespace looptest {
namespace {

// A session that logs every call of the protocol; each loading step is done
// after the number of frames given for it.
class LoggingSession : public CHQGameWndSession {
public:
    std::vector<std::string> log;
    // Countdowns used up by Step, in the order the protocol calls the steps; a test raises one
    // before the first frame to make that step last longer.
    int framesFor[6] = { 1, 1, 1, 1, 1, 1 }; // State, Texture, MeshData, Others, Matrix, Sound
    bool loadAgainWhenFinished = false;

    void RenderPrivateData() override { log.push_back("Render"); }
    void InitiaFinished() override
    {
        // The flag is logged as found on entry, so the log tells whether loading was cleared
        // before this call. Setting it again below makes the next frame a loading frame.
        log.push_back(m_bLoading ? "Finished(loading)" : "Finished");
        if (loadAgainWhenFinished)
            m_bLoading = true;
    }
    int InitiaState() override { return Step("State", 0); }
    int InitiaTexture() override { return Step("Texture", 1); }
    int InitiaMeshData() override { return Step("MeshData", 2); }
    int InitiaOthers() override { return Step("Others", 3); }
    int InitiaMatrix() override { return Step("Matrix", 4); }
    int InitiaSound() override { return Step("Sound", 5); }
    void DrawLoadingBar() override { log.push_back("Bar"); }

    /// Runs one frame the way the game object does.
    void Frame()
    {
        if (m_bLoading)
            LoadingLoop();
        else
            MainRenderLoop();
    }

private:
    int Step(const char* name, int index)
    {
        log.push_back(name);
        // Counts down before comparing: a value of 3 answers 0, 0, 1 over three calls, and a value
        // of 1 is done at the first.
        return --framesFor[index] <= 0 ? 1 : 0;
    }
};

std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

TEST_F(GameLoopTest, LoadingStepsRunOnePerFrameInOrder)
{
    LoggingSession session;
    session.StartSession();
    // Six steps, the finishing call and one drawn frame make eight. The bar follows each of the
    // first seven, and only the eighth raises m_nFrameCount.
    for (int frame = 0; frame < 8; ++frame)
        session.Frame();
    EXPECT_EQ("State Bar Texture Bar MeshData Bar Others Bar Matrix Bar Sound Bar Finished Bar Render",
              join(session.log));
    EXPECT_EQ(1, session.m_nFrameCount);
    EXPECT_EQ(7, session.m_nLoadingStep);
}

TEST_F(GameLoopTest, AStepMayTakeSeveralFrames)
{
    struct Case {
        int step;
        int frames;
        const char* expected;
    };
    const Case cases[] = {
        { 0, 3, "State Bar State Bar State Bar Texture Bar" },
        { 2, 2, "State Bar Texture Bar MeshData Bar MeshData Bar Others Bar" },
        { 5, 4, "Matrix Bar Sound Bar Sound Bar Sound Bar Sound Bar Finished Bar" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        LoggingSession session;
        session.framesFor[c.step] = c.frames;
        session.StartSession();
        int frames = 0;
        // The limit of 50 ends the loop if a step never reports done, so that the frame count
        // below fails instead of the test hanging.
        while (session.m_bLoading && frames < 50) {
            session.Frame();
            ++frames;
        }
        // Seven loading frames when each step takes one, plus the extra ones of the slow step: 4
        // frames for step 5 give 7 + 4 - 1 = 10.
        EXPECT_EQ(7 + c.frames - 1, frames);
        const std::string all = join(session.log);
        EXPECT_NE(std::string::npos, all.find(c.expected)) << all;
    }
}

TEST_F(GameLoopTest, FinishedStepMayKeepTheSessionLoading)
{
    LoggingSession session;
    session.loadAgainWhenFinished = true;
    session.StartSession();
    // Frames 1 to 6 run the steps and frame 7 finishes. Frames 8 to 10 find no step left and add
    // the last three bars.
    for (int frame = 0; frame < 10; ++frame)
        session.Frame();
    // InitiaFinished runs with loading already cleared; afterwards only the bar is drawn.
    EXPECT_EQ("State Bar Texture Bar MeshData Bar Others Bar Matrix Bar Sound Bar Finished Bar Bar Bar Bar",
              join(session.log));
    EXPECT_TRUE(session.m_bLoading);
    EXPECT_EQ(0, session.m_nFrameCount);
    session.m_bLoading = false;
    session.Frame();
    EXPECT_EQ(1, session.m_nFrameCount);
}

TEST_F(GameLoopTest, StartAndStop)
{
    LoggingSession session;
    EXPECT_FALSE(session.m_bStop);
    EXPECT_EQ(0u, session.m_nExitCode);
    EXPECT_EQ(0, session.m_nExitArg);
    EXPECT_EQ(game, session.m_pGame);
    EXPECT_EQ(game->m_pAIManager, session.m_pAIManager);

    session.StopGameWndSession(12);
    EXPECT_TRUE(session.m_bStop);
    EXPECT_EQ(12u, session.m_nExitCode);

    // Starting again resets the steps and the code, not the stop.
    session.m_nLoadingStep = 5;
    session.StartSession();
    EXPECT_TRUE(session.m_bStop);
    EXPECT_EQ(0u, session.m_nExitCode);
    EXPECT_EQ(0, session.m_nLoadingStep);
    EXPECT_TRUE(session.m_bLoading);
    EXPECT_TRUE(session.LoadingLoop()); // returns the stop
}

TEST_F(GameLoopTest, MainLoopAgesKeysBeforeTheSessionDraws)
{
    class KeyReader : public CHQGameWndSession {
    public:
        std::vector<bool> pressed;
        void RenderPrivateData() override { pressed.push_back(m_pGame->IsKeyPressed(2)); }
    } session;
    game->m_pPad->KeyClick(2, true);
    EXPECT_FALSE(session.MainRenderLoop());
    EXPECT_FALSE(session.MainRenderLoop());
    ASSERT_EQ(2u, session.pressed.size());
    // The click made before the first frame counts as pressed in that frame alone; the second
    // frame's ageing has turned it into a key already down.
    EXPECT_TRUE(session.pressed[0]);
    EXPECT_FALSE(session.pressed[1]);
    EXPECT_EQ(2, session.m_nFrameCount);
}

TEST_F(GameLoopTest, HudUpdateIsSkippedWhenTheFrameLeavesStagePlay)
{
    class LeavingPlay : public CGamePlay {
    public:
        void RenderPrivateData() override { m_pGame->m_nState = 1; }
    };
    LeavingPlay* play = GAME_NEW LeavingPlay;
    play->m_pHUD = GAME_NEW HUD;
    play->m_pHUD->Init();
    play->m_pGamePad = GAME_NEW CGamePad;
    play->m_pGamePad->Init();
    game->m_pGamePlay = play;
    game->m_nState = 2;
    CActorsManager actors;
    CActor_Hero hero;
    actors.m_pHero = &hero;
    // Declared after actors and hero, so it is destroyed before them: the AI manager gets its own
    // actors manager back, also when the test returns early, and is not left pointing at locals.
    struct Restore {
        CAIManager* ai;
        CActorsManager* own;
        ~Restore() { ai->m_pActorsManager = own; }
    } restore{game->m_pAIManager, game->m_pAIManager->m_pActorsManager};
    game->m_pAIManager->m_pActorsManager = &actors;
    game->m_pMouseEventManager->PadTouchEvent(10, 10, &hero);
    play->MainRenderLoop();
    EXPECT_TRUE(play->m_pHUD->m_bHeld[HUD::CONTROL_PAUSE]); // the touches were read
    EXPECT_EQ(0, play->m_pHUD->m_nCoinCounterFrames);       // the update was not run
}

} // namespace
} // namespace looptest
