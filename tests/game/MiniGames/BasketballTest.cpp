// The basketball game: which touches and flicks throw the ball, how the
// hoop sways, how the slope, the board and the rim bounce the ball, what a
// basket is, how the levels rise one ready ball at a time, and the end.

#include "MiniGameTestWorld.h"

#include "CAchievementManager.h"
#include "CActor_AIMoves.h"
#include "CMiniGame_Basketball.h"
#include "SettingBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace minigametest {
namespace {

using Ball = CMiniGame_Actor_Ball;

/// A finger's way: down, moves one a frame, lifted.
struct Flick {
    // The label a failing case is traced with. Play does not read it, so a single throw can leave
    // it empty.
    const char* what;
    int downX, downY;
    // One entry is one frame, so the distance between neighbouring points is the finger's speed:
    // 50 pixels a frame from y 250 to 200, but only 5 in a slow push.
    std::vector<std::pair<int, int>> moves;
    int upX, upY;
    // The expected outcome, for the test to compare with the ball's state. Play ignores it and
    // performs the same touches either way.
    bool throws;
};

// Opens courts for tests that work in two ways. Some send touches through Play and run whole
// frames; others write the fields of the ball or the hoop and call a single method, so that exact
// positions and speeds can be checked without a flight leading up to them. In both the hoop starts
// without sway, because the expected numbers are measured from where it stands.
class BasketballTest : public MiniGameWorld {
protected:
    // The world is set up before the achievement manager is destroyed and torn down after it, so
    // both calls to Destroy run while the world exists. Without them an achievement completed in
    // one test could be carried into the next.
    void SetUp() override
    {
        MiniGameWorld::SetUp();
        CAchievementManager::Destroy();
    }
    void TearDown() override
    {
        CAchievementManager::Destroy();
        MiniGameWorld::TearDown();
    }
    /// A game whose ball is ready (past the 3.2 s wait), the hoop held still at its place.
    CMiniGame_Basketball* OpenCourt(bool fromStage = false)
    {
        CMiniGame_Basketball* court = Open<CMiniGame_Basketball>(MINIGAME_TYPE_BASKETBALL, fromStage);
        if (!court)
            return nullptr;
        // At 30 ms a frame the wait takes about 107 frames. The 200 is only a cap that keeps a
        // court that never starts from hanging the test.
        RunUntil(court, [&] { return court->m_nPhase == CMiniGame_Basketball::PHASE_PLAYING; }, 200);
        // The hoop's step is its speed times the frame time, so zero keeps it where it is however
        // many frames a test runs. A test about the sway or the levels has to set a speed again.
        court->m_Basket.m_fSpeed = 0.0f;
        return court;
    }
    // Gives the game a frame after the touch, after each move and after the lift, so it sees every
    // point separately. Sending all the moves before one frame would lose the speed of the flick.
    // When Play returns, the frame with the lift has already run.
    void Play(CMiniGame_Basketball* court, const Flick& f)
    {
        Down(f.downX, f.downY);
        Frame(court);
        for (const auto& [x, y] : f.moves) {
            Move(x, y);
            Frame(court);
        }
        Up(f.upX, f.upY);
        Frame(court);
    }
};

// The refused cases show what a throw needs besides starting in the band. The touch at x 340 is
// inside the band but 100 pixels from the ball. The slow push is still at y 246, the band's upper
// edge, one move before its end. The straight flick has no sideways part, with x 240 from touch to
// lift. The last one returns to y 260, inside the band, before the finger is lifted far above it.
TEST_F(BasketballTest, OnlyAQuickUpwardFlickThatStartedOnTheBallThrowsIt)
{
    // The ready ball shows at (240, 271); the band of the ball is 121-359
    // across and 246-299 down.
    const Flick cases[] = {
        { "a flick up and a little aside", 240, 271, { { 240, 250 }, { 240, 200 }, { 245, 160 } }, 250, 150, true },
        { "a touch left of the band", 110, 271, { { 110, 250 }, { 110, 200 }, { 115, 160 } }, 120, 150, false },
        { "a touch beside the ball", 340, 271, { { 340, 250 }, { 340, 200 }, { 345, 160 } }, 350, 150, false },
        { "a slow push", 240, 271, { { 240, 266 }, { 240, 261 }, { 240, 256 }, { 240, 251 }, { 240, 246 }, { 241, 241 } }, 243, 238, false },
        { "straight up", 240, 271, { { 240, 250 }, { 240, 200 }, { 240, 160 } }, 240, 150, false },
        { "up and back into the band", 240, 271, { { 240, 200 }, { 240, 180 }, { 240, 260 } }, 250, 150, false },
    };
    for (const Flick& f : cases) {
        SCOPED_TRACE(f.what);
        // Every case gets its own court, since a throw leaves the ball in flight and the next case
        // needs it ready.
        CMiniGame_Basketball* court = OpenCourt();
        ASSERT_NE(nullptr, court);
        ASSERT_EQ(Ball::STATE_READY, court->m_Ball.m_nBallState);
        Play(court, f);
        // Read straight after the frame of the lift, so a throw has to start in that very frame.
        EXPECT_EQ(f.throws, court->m_Ball.m_nBallState == Ball::STATE_FLIGHT);
        // The lift lets go of the ball whether or not it was thrown.
        EXPECT_FALSE(court->m_Ball.m_bGrab);
        Close();
    }
}

// The finger is never lifted here, so nothing can throw the ball. Both moves stay at y 275, inside
// the band's 246 to 299, and go 90 pixels to the side in all.
TEST_F(BasketballTest, AFingerBackInTheBandSlidesTheBallWithIt)
{
    CMiniGame_Basketball* court = OpenCourt();
    ASSERT_NE(nullptr, court);
    Down(240, 271);
    Frame(court);
    EXPECT_TRUE(court->m_Ball.m_bGrab);
    Move(300, 275);
    Frame(court);
    Move(330, 275);
    Frame(court);
    // The sideways drag moves the ball across the court (z), not along it.
    EXPECT_GT(std::abs(court->m_Ball.m_vPosition.Z), 100.0f);
    EXPECT_FLOAT_EQ(-600.0f, court->m_Ball.m_vPosition.X);
    EXPECT_EQ(Ball::STATE_READY, court->m_Ball.m_nBallState);
}

// CheckWinScore judges the step between two positions, not a single place. The ball has to start
// above the hoop's height of 450 and end below it: 470 to 440 scores, while 470 to 450 stops level
// with the rim and does not. Sideways the limit lies between 65, which still scores, and 75, which
// does not.
TEST_F(BasketballTest, ABasketIsABallFallingThroughTheHoopOnceAShot)
{
    const struct {
        const char* what;
        zoz::core::vector3df from, to;
        int score;
    } cases[] = {
        { "down through the middle", { -150, 470, 0 }, { -150, 440, 0 }, 10 },
        { "down near the rim", { -150, 470, 65 }, { -150, 440, 65 }, 10 },
        { "down beside the rim", { -150, 470, 75 }, { -150, 440, 75 }, 0 },
        { "up through the middle", { -150, 440, 0 }, { -150, 470, 0 }, 0 },
        { "down onto the rim's height", { -150, 470, 0 }, { -150, 450, 0 }, 0 },
    };
    CMiniGame_Basketball* court = OpenCourt();
    ASSERT_NE(nullptr, court);
    Ball& ball = court->m_Ball;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ball.m_nScore = 0;
        // One ball serves all the cases, so the score, the permission to score and the flight are
        // set anew each time. Otherwise a case after a basket would start with its shot already
        // used.
        ball.m_bMayScore = true;
        ball.m_nBallState = Ball::STATE_FLIGHT;
        // m_vPosition2 is where the ball was before the step and m_vPosition where it is now.
        // Swapping them would turn a fall into a rise.
        ball.m_vPosition2 = c.from;
        ball.m_vPosition = c.to;
        ball.CheckWinScore();
        EXPECT_EQ(c.score, ball.m_nScore);
        // A second pass of the same shot scores nothing.
        ball.CheckWinScore();
        EXPECT_EQ(c.score, ball.m_nScore);
    }
}

TEST_F(BasketballTest, AThrownBallFliesScoresAndTheNextIsReady)
{
    CMiniGame_Basketball* court = OpenCourt();
    ASSERT_NE(nullptr, court);
    // The same flick as the throwing case of the flick test, here followed to the end of its
    // flight.
    Play(court, { "", 240, 271, { { 240, 250 }, { 240, 200 }, { 245, 160 } }, 250, 150, true });
    ASSERT_EQ(Ball::STATE_FLIGHT, court->m_Ball.m_nBallState);
    float top = 0.0f;
    // The condition is evaluated as the frames run, so it also serves to record the highest point
    // on the way. Looking at the height afterwards would be too late, as the ball is back at its
    // start by then.
    ASSERT_TRUE(RunUntil(court, [&] {
        top = std::max(top, court->m_Ball.m_vPosition.Y);
        return court->m_Ball.m_nBallState == Ball::STATE_READY;
    }, 200));
    EXPECT_GT(top, 450.0f) << "the ball rises above the hoop";
    // The score and the score on show are separate fields. By the time the next ball is ready the
    // shown one must have caught up.
    EXPECT_EQ(10, court->m_Ball.m_nScore);
    EXPECT_EQ(10, court->m_Ball.m_nShownScore);
    EXPECT_TRUE(host->m_ScoreAward.active);
    EXPECT_EQ(zoz::core::vector3df(-600, 100, 0), court->m_Ball.m_vPosition);
}

// A level is gained on entering STATE_READY, and at most one each time, even when the score is
// enough for two. With 100 points the first entry gives level 1, the second level 2, and the third
// changes nothing. Each rise adds 10000 ms in a game from the menus and no time in one from a
// stage.
TEST_F(BasketballTest, TheLevelRisesOneReadyBallAtATime)
{
    const struct {
        bool fromStage;
        int timeAdded;
    } cases[] = { { false, 10000 }, { true, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromStage ? "from a stage" : "from the menus");
        CMiniGame_Basketball* court = OpenCourt(c.fromStage);
        ASSERT_NE(nullptr, court);
        Ball& ball = court->m_Ball;
        ball.m_nScore = 100;
        // OpenCourt stopped the hoop, so it gets a speed again before the levels change it.
        court->m_Basket.m_fSpeed = 26.0f;
        // Where the hoop stands and how fast it sways, level by level: 100
        // points open levels 1 and 2 and no more.
        const struct {
            int level;
            // The ball is thrown from x -600, so going from -150 to -10 lengthens the throw from
            // 450 to 590, while the sway drops from 52 back to 26.
            float x, speed;
            bool rises;
        } steps[] = { { 1, -150, 52, true }, { 2, -10, 26, true }, { 2, -10, 26, false } };
        for (const auto& s : steps) {
            const int before = ball.m_nTimeLeft;
            // Cleared before each step, so that a set flag can only come from this rise and not
            // from the one before.
            host->m_bLevelUpActive = false;
            ball.EnterBallState(Ball::STATE_READY);
            EXPECT_EQ(s.level, ball.m_nLevel);
            EXPECT_FLOAT_EQ(s.x, court->m_Basket.m_vPosition.X);
            // The sign of the speed is only the direction of the sway, which does not matter here.
            EXPECT_FLOAT_EQ(s.speed, std::abs(court->m_Basket.m_fSpeed));
            EXPECT_EQ(s.rises ? c.timeAdded : 0, ball.m_nTimeLeft - before);
            EXPECT_EQ(s.rises && !c.fromStage, host->m_bLevelUpActive);
        }
        Close();
    }
}

// Update moves the hoop by speed times milliseconds over 1000 and looks at the bound afterwards.
// From 203 at 26 for 100 ms it goes 2.6 to 205.6, which is past 205, so the speed becomes -26.
// Exactly 205 does not turn it. The position is not pulled back to the bound: the next step of the
// same length brings it from 205.6 to 203.
TEST_F(BasketballTest, TheHoopSwaysBackOncePastTwoHundredAndFiveEitherSide)
{
    CMiniGame_Basketball* court = OpenCourt();
    ASSERT_NE(nullptr, court);
    CMiniGame_Actor_Basket& basket = court->m_Basket;
    const struct {
        float z, speed, dt;
        float zAfter, speedAfter;
    } cases[] = {
        { 0, 26, 100, 2.6f, 26 },          { 200, 26, 100, 202.6f, 26 },   { 203, 26, 100, 205.6f, -26 },
        { 205, 26, 0, 205, 26 },           { -203, -52, 50, -205.6f, 52 }, { -205, -26, 0, -205, -26 },
        { 205.6f, -26, 100, 203, -26 },    { -200, -26, 100, -202.6f, -26 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.z << " at " << c.speed);
        basket.m_vPosition.Z = c.z;
        basket.m_fSpeed = c.speed;
        basket.Update(c.dt);
        // Past the bound the hoop turns back from where it got to.
        EXPECT_NEAR(c.zAfter, basket.m_vPosition.Z, 1e-3f);
        EXPECT_FLOAT_EQ(c.speedAfter, basket.m_fSpeed);
    }
}

// Every bounce mirrors the velocity at the surface and then keeps a part of the speed: 0.7 on the
// slope and 0.4 on the board. The rim keeps 0.7 of a proper hit, but a glancing touch goes on
// without that loss.
TEST_F(BasketballTest, TheSlopeTheBoardAndTheRimBounceABallThatRunsIntoThem)
{
    enum Part { SLOPE, BOARD, RIM };
    using V = zoz::core::vector3df;
    // The hoop at (-150, 450, 0), so the board faces the thrower at x 60 and
    // the rim runs 110 around the hoop; the slope rises at 45 degrees through
    // the origin. A case that bounces restarts the flight from the ball (the
    // rim first puts the ball back where it was) with a new direction and speed.
    const struct {
        const char* what;
        Part part;
        // The ball reacts within 60 of a surface. Above the 45 degree slope the distance is the
        // height over the square root of 2, so 84.5 gives 59.75 and bounces, while 85.2 gives
        // 60.25 and does not. The board at x 60 is reached from 20 but not from -1 or 121, both 61
        // away. It ends at height 750 and 200 to the side, both still included.
        V ball, velocity;
        // A ball leaving a surface very slowly still bounces. On the board a speed away from it of
        // 0.005 counts as a hit and 0.02 does not, which fixes the limit only to somewhere between
        // them.
        bool bounces;
        // The unit direction after the bounce. On the board (3, 4, 0) has its x turned round to
        // (-3, 4, 0), and divided by its length of 5 that is (-0.6, 0.8, 0).
        V direction;
        // The length of the velocity times the part that is kept: 5 times 0.4 is 2.0 at the
        // board's corner, and 0.5 times 0.7 is 0.35 inside the rim.
        float speed;
    } cases[] = {
        { "falling onto the slope", SLOPE, { 0, 80, 0 }, { 0, -1, 0 }, true, { -1, 0, 0 }, 0.7f },
        { "just within the slope's reach", SLOPE, { 0, 84.5f, 0 }, { 0, -1, 0 }, true, { -1, 0, 0 }, 0.7f },
        { "just beyond the slope's reach", SLOPE, { 0, 85.2f, 0 }, { 0, -1, 0 }, false, {}, 0 },
        { "barely leaving the slope", SLOPE, { 0, 80, 0 }, { 0, 0.01f, 0 }, true, { -0.4472136f, 0.8944272f, 0 }, 0.007f },
        { "leaving the slope", SLOPE, { 0, 80, 0 }, { 0, 0.03f, 0 }, false, {}, 0 },
        { "square onto the board", BOARD, { 20, 450, 0 }, { 1, 0, 0 }, true, { -1, 0, 0 }, 0.4f },
        { "onto the board's corner", BOARD, { 20, 750, 200 }, { 3, 4, 0 }, true, { -0.6f, 0.8f, 0 }, 2.0f },
        { "beside the board", BOARD, { 20, 450, 201 }, { 1, 0, 0 }, false, {}, 0 },
        { "above the board", BOARD, { 20, 751, 0 }, { 1, 0, 0 }, false, {}, 0 },
        { "short of the board", BOARD, { -1, 450, 0 }, { 1, 0, 0 }, false, {}, 0 },
        { "behind the board", BOARD, { 121, 450, 0 }, { 1, 0, 0 }, false, {}, 0 },
        { "barely leaving the board", BOARD, { 20, 450, 0 }, { -0.005f, 1, 0 }, true, { -0.0149983f, 0.9998875f, 0 }, 0.4000005f },
        { "leaving the board", BOARD, { 20, 450, 0 }, { -0.02f, 1, 0 }, false, {}, 0 },
        { "falling onto the rim", RIM, { -260, 480, 0 }, { 0, -1, 0 }, true, { 0, 1, 0 }, 0.7f },
        { "beyond the rim's reach", RIM, { -260, 511, 0 }, { 0, -1, 0 }, false, {}, 0 },
        { "into the rim from inside", RIM, { -70, 450, 0 }, { 0.5f, 0, 0 }, true, { -1, 0, 0 }, 0.35f },
        { "into the rim, barely", RIM, { -260, 480, 0 }, { 1, -0.03f, 0 }, true, { 0.99955f, 0.029987f, 0 }, 0.7003149f },
        { "glancing off the rim", RIM, { -260, 480, 0 }, { 1, -0.01f, 0 }, true, { 0.999872f, -0.015998f, 0 }, 1.000128f },
    };
    CMiniGame_Basketball* court = OpenCourt();
    ASSERT_NE(nullptr, court);
    Ball& ball = court->m_Ball;
    CMiniGame_Actor_Basket& basket = court->m_Basket;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        basket.m_vPosition = V(-150, 450, 0);
        basket.m_vSlopePoint = V(0, 0, 0);
        // Back to clip 0, so that clip 1 at the end of a case can only come from that case's own
        // hit.
        basket.SetCurrentAnimation(0, true);
        // The earlier position is 2 back and 10 higher, different from the present one on purpose:
        // only so can the test tell a ball that was put back from one left where it is.
        const V previous = c.ball - V(2, -10, 0);
        ball.m_vPosition2 = previous;
        ball.m_vPosition = c.ball;
        // No restart gives a negative speed, so a -1 still there afterwards proves that the flight
        // was not restarted.
        ball.m_pFlight->m_Param.speed = -1.0f;
        ball.m_pFlight->m_vVelocity = c.velocity;
        // Only the check for the case's own part is called, so a ball that is also near another
        // part cannot be bounced by that one.
        const bool bounced = c.part == SLOPE   ? ball.ProcessCollide_DeclineFlat()
                             : c.part == BOARD ? ball.ProcessCollide_Flat()
                                               : ball.ProcessCollide_Ring();
        EXPECT_EQ(c.bounces, bounced);
        const CActor_AIParabolaMove::InitParam& restart = ball.m_pFlight->m_Param;
        if (!c.bounces) {
            EXPECT_FLOAT_EQ(-1.0f, restart.speed);
            EXPECT_EQ(c.ball, ball.m_vPosition);
            continue;
        }
        const V from = c.part == RIM ? previous : c.ball;
        EXPECT_EQ(from, ball.m_vPosition);
        EXPECT_EQ(from, restart.start);
        EXPECT_NEAR(c.direction.X, restart.direction.X, 1e-5f);
        EXPECT_NEAR(c.direction.Y, restart.direction.Y, 1e-5f);
        EXPECT_NEAR(c.direction.Z, restart.direction.Z, 1e-5f);
        EXPECT_NEAR(c.speed, restart.speed, 1e-5f);
        // The rim rings: the hoop plays its hit clip.
        EXPECT_EQ(c.part == RIM ? 1 : 0, basket.GetCurrentAnimation());
    }
}

// Levels count from 0, so 6 is the last of the 7 reported. It has its own end state and is the
// only one of the two that completes the achievement.
TEST_F(BasketballTest, TheTimeRunningOutEndsTheGameThreeSecondsLater)
{
    for (int level : { 3, 6 }) {
        SCOPED_TRACE(level);
        CMiniGame_Basketball* court = OpenCourt();
        ASSERT_NE(nullptr, court);
        Ball& ball = court->m_Ball;
        ball.m_nLevel = level;
        ball.m_nScore = 120;
        ball.m_nShownScore = 120;
        ball.m_nTimeLeft = 50;
        // Two frames of 30 ms are needed to use up the 50 ms left; the first leaves 20.
        Frame(court);
        Frame(court);
        EXPECT_EQ(level == 6 ? Ball::STATE_TIME_UP_LAST : Ball::STATE_TIME_UP, ball.m_nBallState);
        EXPECT_EQ(level, host->m_Report.level);
        EXPECT_EQ(7, host->m_Report.levelCount);
        // One coin for every ten points: 120 make 12.
        EXPECT_EQ(12, host->m_Report.coins);
        // The entries of this block are numbered from 14, so 14 - 14 picks the first one.
        EXPECT_EQ(level == 6, game->m_Setting[SETTING_ACHIEVEMENTS_EX + 14 - 14] == 1);
        int frames = 0;
        // IsGameOver is asked once a frame until it agrees, and the cap of 200 ends the loop if it
        // never does. At 30 ms a frame three seconds are 100 frames, give or take two.
        while (!court->IsGameOver() && frames < 200) {
            Frame(court);
            ++frames;
        }
        EXPECT_EQ(CMiniGame_Basketball::PHASE_ENDING, court->m_nPhase);
        EXPECT_NEAR(3000 / 30, frames, 2);
        Close();
    }
}

} // namespace
} // namespace minigametest
